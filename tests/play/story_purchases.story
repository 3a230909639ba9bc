@scene DAYWEAR hall_day
@openVilla day
@choice Map
- House:amy,jun @pay A
- Stay here
Indoors.
@graphicButtons Desserts
@choice Pictures
- Lemon tart
- Berry pavlova
- Golden chocolate tower @pay E
Eaten.
@tryOutfit_start PARTYWEAR 4
@choice Outfit
- *TRYOUTFIT* Buy it.
    @tryOutfit_end BUY
- Leave it.
    @tryOutfit_end NO
@closet DAYWEAR
Changed.
@scene SLEEP S1_BATHROOM
Morning.
@set $S0102_EVICTED = true
@closet SLEEP exit
