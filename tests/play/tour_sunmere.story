@scene SWIMWEAR beach_day
@openVilla day true
@choice Island
- Cove:nia
- Beach:isla,callum
- &Grill:mateo,rafi,yuki @pay A
- Stay here
@graphicButtons Sails
@choice Pictures
- Coral stripes
- Lagoon waves
- Golden sun @pay E
@itemShop Lanterns
Pick a lantern.
@cutscene Regatta
