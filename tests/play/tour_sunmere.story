@scene SWIMWEAR beach_day
Isla_excited: The tide's turning. Last one to the buoy buys dinner!
@choice Race
- You're on.
- Only if I can share your board. @pay A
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
