@scene PARTYWEAR lounge_night
Amy_flirty: One dance before the vote? I promise to tread lightly.
@quest romance
@choice Prices
- Sweep her onto the terrace. @pay A
- Ask what she really thinks of Dorian. @pay E
- Sit this one out.
@couple player amy
@openVilla day true
@choice Map
- House:amy,jun
- Garden:theo
- &Stage:marisol,dorian,priya @pay A
- Stay here
@graphicButtons Desserts
@choice Pictures
- Lemon tart
- Berry pavlova
- Golden chocolate tower @pay E
@objectName $s01000_cat
@set $s01003_token = "ribbon"
@itemShop Keepsakes
Pick a keepsake.
@tryOutfit_start PARTYWEAR 4
@choice Outfit
- *TRYOUTFIT* Buy it.
    @tryOutfit_end BUY
- Leave it.
    @tryOutfit_end NO
Amy_happy: You stayed.
@affinity amy 2 show
Dorian: I saw that.
@affinity dorian -2 show
Dorian: Noted.
@scene DAYWEAR screening_tv
Priya_suspicious: On the screen.
@scene DAYWEAR diary_room
SNText: <b>THE HOUSE</b>|A message.
@cutscene Verdict
@set $S0102_EVICTED = true
