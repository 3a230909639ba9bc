// Highward, episode 0 ("TEST" in the QA menu): every command and function once, then the end.
== S01_E000
@set $s01000_guest = "theo"
@set $s01000_cat = "Cat"
@set $MALE = false
@log Highward rehearsal
@cutscene Intro
@scene DAYWEAR hall_day
@playMusic Music_Highward
@hwDay 12 morning
Dress rehearsal, everyone. Season {$season}, episode {$episode}. Places, please.
@hideDayTime
@FTUE 3
@call Rehearsal_Cast
@call Rehearsal_Relationships
@call Rehearsal_Rooms
@call Rehearsal_Wardrobe
@call Rehearsal_Choices
@call DiaryVerdict
@cutscene Verdict
@quest welcome
That's a wrap.
@exit

== Rehearsal_Cast
@actor amy happy left
@actor dorian_sneaky right
@tidemateIntro amy;Here for the kitchen;Baker;Up at four every day. Feeds people instead of arguing with them.
Amy_happy: Amy, on the left. Time on the clock: teatime.
@lock amy
Priya_serious: Priya, in Dorian's place, since Amy is locked in.
@lock END
@setExpression amy surprised
@playerExp happy
Me: The gentleman is ready.$$The lady is ready.
Me_thinking: A thought,|on two lines.
Jun_noname: A voice without a name.
Theo_outscreen: Off stage, right.
Theo_outscreen_left: Off stage, left.
Theo_outscreen_center: Off stage, centre.
SNText: <b>THE HOUSE</b>|A message.
@actor marisoltv flirty
MarisolTV_excited: And me, on television!
@goout all
@showtop amy dorian priya theo marisol jun
@topExp theo HAPPY
Six cards on the top bar.
@goout girls
Only the men are left.
@goout
@goout player
The player steps out.
@actor player
@switchView close
Amy_flirty: A close-up.
@switchView body
@hideText
@hidePanel
@delayMS 800
@showDivider
@lights off
Lights down.
@lights on
@hideDivider
No divider.
@showDivider

== Rehearsal_Relationships
@resetAffinity amy
@affinity amy 2 show
@affinity dorian -1 show
@affinity {$s01000_guest} 1 show
@exploji theo STARSTRUCK
@eyeploji amy HEARTEYES show
Amy's affinity is {traitAffinity("amy")}. Female, {trait("female", "amy")}.
Closest, {maxAffinity("amy", "dorian", "theo")}. Coolest, {minAffinity("amy", "dorian", "theo")}.
Second, {affinityEX(2, "amy", "dorian", "theo")}. Tied, {tiedAffinity("amy", "dorian")}.
{getRandomNPC("amy", "jun")} starts {hashtag("Rehearsal")} in honour of {name("the old house")}.
Positions {max2(1, 2)}, {min2(1, 2)}, {max3(1, 3, 2)} and {min3(3, 2, 1)} should read 1, 0, 1 and 2.
The meter holds {aetherFetch("entertainment_points", "int", "library/highward_1")} points.
@affinity PLAYER 1
@couple player amy
@coupleNoView priya theo
@uncouple priya
@leave dorian
@playSound Sfx_Chime
@showPopup note The [b]first[/b] notice.
@showPopup note The [b]second[/b] notice.
@showPopup entertainment_missed
@showPopup eviction
@showPopup gamefail

== Rehearsal_Rooms
@scene DAYWEAR lounge_day
The lounge.
@sceneFlash PARTYWEAR lounge_night In
@hwTime night
The same, by night.
@hideDayTime
@narratorBackground start
The house, from afar.
@narratorBackground end
@scene DAYWEAR screening_tv
Priya_suspicious: Two of us on the screen.
Jun: Technically true.
@scene DAYWEAR diary_room
Me_happy: The confessional.
@scene SLEEP S1_BATHROOM
The bathroom.
@scene DAYWEAR narrator_night
A narrator's scene.

== Rehearsal_Wardrobe
@scene DAYWEAR library_day
@sceneDress EVENINGWEAR
@actorSceneSkin jun SLEEP
Marisol_happy: I came dressed for the evening.
Jun_embarrassed: I did not.
@actorDress left FINALE
@playerDress PARTYWEAR
@groupSceneWear flash SWIMWEAR all
@groupSceneOverlay noflash masquerade girls
Marisol_sneaky: Guess who.
@groupSceneOverlay noflash none girls
@groupSceneWear flash none all
@tryOutfit_start PARTYWEAR 4
@tryOutfit_zoom IN
A closer look.
@tryOutfit_zoom OUT
@choice S0100_Outfit
- *TRYOUTFIT* Buy it.
    @tryOutfit_end BUY
- Leave it.
    @tryOutfit_end NO
@closet PARTYWEAR
@dressUsed
A showstopper, {premiumOutfit("showstopper")}. Worn before, {dressClass("showstopper", "used")}.
Eyes {getPlayerEyeColour()}, hair {getPlayerHairColour()}, outfit {getPlayerDressColour()}.

== Rehearsal_Choices
@scene DAYWEAR kitchen_day
@choice S0100_Prices
- Free
- Tier A @pay A
- Tier B @pay B
- Tier C @pay C
- Tier E @pay E
@graphicButtons Desserts
@choice S0100_Pictures
- Lemon tart
- Berry pavlova
- Golden chocolate tower @pay E
@objectName $s01000_cat
@set $s01003_token = "ribbon"
@itemShop Keepsakes
Pick a keepsake.
{$s01000_cat} the cat sits on the {$s01003_token}.
@openVilla day true
@choice S0100_Map
- House:amy,jun
- Garden:theo
- &Stage:marisol,dorian,priya @pay A
- Stay here
@popNetwork
