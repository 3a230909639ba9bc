@cutscene Intro
@scene SWIMWEAR beach_day
The crew comes down to the water.
@tidemateIntro isla;Chasing the next set;Surf coach;Nearly turned professional. Races everything, including kettles.
Isla: Ready?
@openVilla day true
@choice Island
- Cove:nia
- Beach:isla,callum
- &Grill:mateo,rafi,yuki @pay A
- Stay here
@openVilla night false openAnnex
@choice GullRock
- Boathouse:isla
- &Lighthouse:yuki
- Caves:nia,rafi
@graphicButtons Sails
@choice Pictures
- Coral stripes
- Lagoon waves
- Golden sun @pay E
@itemShop Lanterns
Pick a lantern.
@cutscene Regatta
