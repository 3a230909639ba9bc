// Sunmere, episode 0 ("TEST" in the QA menu): every command and function once, then the end.
== S04_E000
@set $s04000_friend = "nia"
@set $s04000_crab = "Crab"
@set $s04003_lantern = "paper"
@set $MALE = true
@log Sunmere sea trial
@cutscene Intro
@scene DAYWEAR pier_day
@playMusic Music_Sunmere
@playSound Ambience_Waves
@hwDay 12 morning
A sea trial, with all hands. Here he comes.$$A sea trial, with all hands. Here she comes.
@hideDayTime
@FTUE 3
@call Trial_Choices
@call Trial_Crew
@call Trial_Clothes
@call Trial_Places
@call Trial_Feelings
@cutscene Regatta
@quest snorkel
Back in harbour.
@exit

== Trial_Choices
@openVilla day true
@choice S0400_Island
- Cove:nia
- Beach:isla,callum
- &Grill:mateo,rafi,yuki @pay A
- Terrace:yuki,rafi,isla,nia
- Pier:callum
- Stay here
Next stop, Gull Rock.
@openVilla night false openAnnex
@choice S0400_GullRock
- Boathouse:isla
- &Lighthouse:yuki
- Caves:nia,rafi
Now a sail.
@graphicButtons Sails
@choice S0400_Pictures
- Coral stripes
- Lagoon waves
- Golden sun @pay E
@itemShop Lanterns
Pick a lantern.
@objectName $s04000_crab
{$s04000_crab} the crab carries the {$s04003_lantern} lantern.
@choice S0400_Prices
- Free
- The usual price @pay D

== Trial_Crew
@scene SWIMWEAR beach_day
@actor isla excited right
@actor callum_happy left
@tidemateIntro isla;Chasing the next set;Surf coach;Nearly turned professional. Races everything, including kettles.
@lock isla
Mateo_happy: I take Callum's place, because Isla won't budge.
@lock END
@setExpression isla angry
@playerExp surprised
Me_thinking: She really won't.
Rafi_outscreen: A song from the hammock.
SNText: A message in a bottle.
@actor yukitv happy
YukiTV_happy: Calling from the ferry I missed.
@goout all
@showtop isla mateo nia callum yuki rafi
@topExp callum SURPRISED
All six, in a row.
@goout boys
@goout all nia
@switchView close
Nia_embarrassed: This is very close.
@switchView body
@hideText
@hideDivider
@delayMS 800
@showDivider
@lights black
A cloud crosses the sun.
@lights on
@hidePanel
The divider slides away.
@showDivider

== Trial_Clothes
@scene DAYWEAR terrace_day
@sceneDress SWIMWEAR
@actorSceneSkin rafi SLEEP
Yuki_happy: Ready for the pool.
Rafi_sad: Only just awake.
@actorDress right PARTYWEAR
@playerDress SWIMWEAR
@groupSceneOverlay flash shades all
@groupSceneWear noflash FINALE girls
Yuki_flirty: Too bright for you?
@groupSceneOverlay noflash none all
@groupSceneWear flash none all
@closet DAYWEAR
@tryOutfit_start PARTYWEAR 4
@tryOutfit_zoom IN
The stitching, up close.
@tryOutfit_zoom OUT
@choice S0400_Outfit
- *TRYOUTFIT* Buy it.
    @tryOutfit_end BUY
- Leave it.
    @tryOutfit_end NO
@dressUsed
You have {getPlayerHairColour()} hair and {getPlayerEyeColour()} eyes, and you wear {getPlayerDressColour()}.
Turning heads, {premiumOutfit("showstopper")}. Seen before, {dressClass("showstopper", "used")}.

== Trial_Places
@scene DAYWEAR cinema_tv
Callum_happy: We're in a film!
Isla_serious: Don't wave.
@scene DAYWEAR diary_room
Me: Alone in the beach hut.
@scene DAYWEAR grill_day
The grill at noon.
@sceneFlash PARTYWEAR grill_night In
@hwTime sunset
The grill at sunset.
@hideDayTime
@narratorBackground start
Lanterns on the bay.
@narratorBackground end

== Trial_Feelings
@resetAffinity {$s04000_friend}
@affinity {$s04000_friend} 2 show
@affinity mateo -2 show
@eyeploji nia HEARTEYES
@exploji rafi STARSTRUCK show
{trait("name", "nia")} likes you {traitAffinity("nia")} much.
{maxAffinity("nia", "mateo")} is warmest and {minAffinity("nia", "mateo")} is coolest.
{affinityEX(-1, "nia", "mateo", "rafi", "not", "mateo")} comes last without Mateo. A tie, {tiedAffinity("isla", "yuki")}.
{getRandomNPC("callum", "yuki")} posts {hashtag("SeaTrial")} from {name("gull rock")}.
Buoys {max2(5, 4)}, {min2(5, 4)}, {max3(1, 2, 3)} and {min3(1, 2, 3)} should read 0, 1, 2 and 0.
The meter holds {aetherFetch("entertainment_points", "int", "library/sunmere_4")} points.
@couple player nia
@coupleNoView yuki rafi
@uncouple yuki
@leave callum
@showPopup note High tide is at [b]six[/b].
@showPopup note Low tide is at [b]noon[/b].
@popNetwork
