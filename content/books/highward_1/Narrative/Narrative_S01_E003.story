// Highward, episode 3: The House Decides
// $s01003_votes follows the meter. With fewer than four the player is evicted.
== S01_E003
@set $s01003_votes = 0
@set $s01003_token = "ribbon"
@set $s01003_caught = false
@set $S0103_EVICTED = false
// Read as episode 2 starts them, for a tester who starts here.
@default $s01001_tip = false
@default $s01002_ally = "amy"
@default $global_suspect = "dorian"
@scene DAYWEAR lounge_day
@hwDay 3 morning
Vote day. Someone has already put your suitcase by the door.
@hideDayTime
@showPopup eviction
Dorian_sad: You and me, then. I've written my farewell speech. It's so good I almost want to lose.
@if $s01001_dealt
    Dorian_serious: It's Thursday, by the way. Our deal has expired. I find I'd like to renew.
@else
    Dorian_sneaky: I did warn you that prices rise.
@choice S0103_Rival
- Me_excited: Challenge him to a debate. On the table.
    You argue that a scone is a kind of sandwich. You argue it for forty minutes.
    @affinity dorian 2
    Dorian_happy: I concede! Nobody has beaten me since school. I feel twenty again.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_sad: Go back to bed until it's over.
    Four million people watch a duvet. Some of them go and make tea.
    @showPopup entertainment_missed
@goto S01_E003_Kitchen

== S01_E003_Kitchen
@scene DAYWEAR kitchen_day
@actor amy sad
Amy has been up since four. Every flat surface is covered in buns.
Amy_sad: I bake when I'm worried. Half say KEEP {$playername} and half say KEEP DORIAN. I couldn't choose.
Theo_embarrassed: I've been eating the Dorian ones. To help.
@if $s01002_kind
    Theo_happy: And I'm still wearing your sock. Can't feel my toes, but I've never been luckier.
Amy_serious: Now listen. I tasted every jar in this kitchen at three o'clock yesterday, and the sugar was sugar.
Me_thinking: And I mixed the pudding at ten past.
Amy_suspicious: So it was swapped under my nose, while the five of us were stood here in aprons.
@choice S0103_Witness
- Me_suspicious: Where was Marisol standing?
    Amy: At my stove, flambéing. I had the fire blanket out, so I never took my eyes off her.
    Me_thinking: That's Marisol cleared. Nobody swaps the sugar in the middle of a flambé.
- Me_suspicious: What was Dorian doing?
    Amy: Peeling one potato. It took him the whole ten minutes. It came out the size of a grape.
    Me_thinking: Both hands busy. It can't have been him.
- Me_suspicious: Who had the scales?
    Amy_surprised: Well, I gave that job to... no. He was so careful about it.
    Me_thinking: Four hundred grams exactly. But of what?
Theo_serious: Can I say something? I've been in a lot of houses on the worst day they ever had.
Theo: Nobody ever asks me to go back in for the turrets. It's always the people.
Theo_embarrassed: So I'd like you to stay. That's all. That was the speech.
@choice S0103_Theo
- Me_happy: Hug as much of him as you can reach.
    @affinity theo 2
    Your feet leave the floor for some time.
- Me_sneaky: Eat a Dorian bun in solidarity.
    @affinity amy 1
    Amy_happy: That's electoral fraud, that is. Have another.
@goto S01_E003_Garden

== S01_E003_Garden
@scene DAYWEAR garden_day
@showtop amy theo priya
Marisol_excited: A campaign needs a spectacle! I have choreographed a tango. It ends in the fountain.
Theo_surprised: It ends where?
@choice S0103_Tango
- Me_flirty: Take the rose in your teeth.
    Eight steps, one spin, and a dip that goes on rather longer than the ground does.
    @playSound Sfx_Splash
    @groupSceneOverlay flash wet player marisol
    @affinity marisol 2
    Marisol_happy: Magnificent! There is a lily on your head. Leave it.
    @groupSceneOverlay flash none player marisol
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_embarrassed: I'll just hold the towels.
    @affinity marisol -1
    Marisol_angry: Nobody ever voted for a towel rail, darling.
- Me_excited: Get the whole house dancing. @pay D
    @showtop dorian jun
    Priya counts the beat. Theo lifts Amy, then Dorian, then both. Even Jun moves one foot.
    @playSound Sfx_Applause
    @affinity marisol 2
    @affinity theo 1
    Theo_happy: I haven't laughed like that in years. Whatever happens tonight, thank you.
    @quest moralebooster
    @set $s01003_votes += 2
    @affinity PLAYER 2
@goto S01_E003_Library

== S01_E003_Library
@scene DAYWEAR library_day
{$s01002_ally}_serious: Six hours left. Let's go through it once more.
@if $s01002_blame and $s01002_ally == "amy"
    Me_happy: Thank you for the bun on my pillow, the one with THANK YOU on it. I'm running on that.
@elif $s01002_blame
    Me_happy: Amy left a bun on my pillow with THANK YOU on it. I'm running on that.
// Only Dorian's tip, bought on the first night, tells of the cameras.
@if $s01001_tip
    Me_thinking: Someone who knows where every camera is. Who had the sugar last. Who thinks in squares.
@else
    Me_thinking: Someone who had the sugar last. Who thinks in squares. Who counts the windows.
@if $s01002_passage
    Me_thinking: And who draws a house as if it were a level in a game.
@if $global_suspect == $s01002_ally
    {$s01002_ally}_sad: Last night you told the House it was me. I've forgiven you, mostly. Be sure, this time.
@else
    {$s01002_ally}: Last night you told the House it was {name($global_suspect)}. Be sure, this time.
{$s01002_ally}_embarrassed: And, well. I raided the curio cabinet. You should take something up there for luck.
@itemShop Keepsakes
Five small treasures lie on the window seat.
@if $s01003_token == "ribbon" or $s01003_token == "thimble" or $s01003_token == "acorn"
    {$s01002_ally}_happy: The {$s01003_token}. Small and stubborn. It suits you.
@else
    @affinity {$s01002_ally} 2
    {$s01002_ally}_flirty: The {$s01003_token}. I hoped you would. Bring it back to me yourself, all right?
@choice S0103_Promise
- Me_flirty: You're the best thing in this house.
    @eyeploji {$s01002_ally} HEARTEYES
    {$s01002_ally}_embarrassed: It has a ballroom, you know. But... same.
    @couple player {$s01002_ally}
    @quest romance
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_happy: Friends for life, win or lose.
    @affinity {$s01002_ally} 1
    {$s01002_ally}_happy: For life. I'll want that in icing, or in writing.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_serious: Not in front of the cameras.
    {$s01002_ally}_sad: No. Of course. Good luck, then.
@narratorBackground start
Dusk climbs the cliff. In the village, the big screen warms up.
All over the country, kettles go on and thumbs hover.
@narratorBackground end
Me_thinking: Time to dress like someone who is staying.
@goout all
Marisol_sad: {$playername}. A moment. My hands, look at them. It is always like this before the lights.
Me: You're not even up for the vote.
Marisol_embarrassed: I am nervous on your behalf. It is exhausting. I don't know how you bear it.
Marisol_serious: Here is all I know. Find one face you love, and say it to them. The rest are furniture.
Marisol_happy: Now go and change. If you must be thrown out of a house, be thrown out shining.
@closet PARTYWEAR
@goto S01_E003_Stage

== S01_E003_Stage
@scene PARTYWEAR stage_night
@playSound Sfx_Applause
@hwTime live
SNText: <b>THE HOUSE</b>|Good evening. Before the vote closes, my seventh guest has something to tell you all.
@hideDayTime
@showtop amy theo priya marisol jun dorian
Me_serious: One of us works for the House. They spoiled our supper and they stole my key.
@topExp marisol SURPRISED
@playerExp serious
@playSound Sfx_Heartbeat
@choice S0103_Accuse
- Me_serious: It's Jun.
    @set $s01003_caught = true
    @if $s01001_tip
        Me: You weighed the sugar. You never look for the cameras. You even told me about the window.
    @else
        Me: You weighed the sugar. You drew the chart in little squares. You even told me about the window.
    Jun_serious: ...
    Jun_happy: It's bad design if the player can't solve it.
    @quest exposerival
    @set $s01003_votes += 2
    @affinity PLAYER 2
- Me_serious: It's Dorian.
    @affinity dorian -2 show
    Dorian_sad: I'm flattered, and for once in my life I'm innocent.
- Me_serious: It's Marisol.
    @affinity marisol -1 show
    Marisol_angry: Me? Do something in SECRET?
@if not $s01003_caught
    Jun_embarrassed: It was me. I left forty-one clues, one for each window. I may have overtuned the difficulty.
@lock jun
Amy_angry: You put salt in a PUDDING.
Jun_sad: I know. I've felt sick since. They said it would be a game, and then I went and liked you all.
Priya_angry: And my highlighter?
Jun_embarrassed: Behind the bookcase, with the spoon and the sock. I labelled them.
Jun: I've made eleven games about having friends. This is the first time I've done the research.
Jun holds out a brass key, stamped with a seven.
@choice S0103_Forgive
- Me_happy: Good game, Magpie. Come here.
    @affinity jun 2
    Jun_embarrassed: This is a hug. All right. It's lasting a while.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_evil: You're washing up until the final.
    @affinity amy 1
    Amy_evil: I'll be making caramel. Daily.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Take the key without a word.
    The studio is so quiet that you can hear the sea.
@lock END
SNText: <b>THE HOUSE</b>|A key is not a vote. {$playername}, you have ten seconds. Why should you stay?
@choice S0103_Plea
- Me_excited: Because I've only just got started!
    @playSound Sfx_Applause
    You hold up the {$s01003_token}. The crowd in the square is on its feet.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_happy: I came for a boiler and found a home.
    @affinity theo 1 show
    @if $s01001_onions
        Theo_sad: It's the onions again.
    @else
        Theo_sad: Don't mind me. I always cry at the good bits.
    @set $s01003_votes += 1
    @affinity PLAYER 1
- Me_sad: I shouldn't. Vote for Dorian to stay.
    @set $s01003_votes = 0
    Dorian_surprised: What are you doing? Stop it. They'll listen!
@goout all
@cutscene Verdict
@actor dorian serious
You and Dorian stand side by side in one white circle of light.
Dorian_serious: For what it's worth, I have never in my life not known the result beforehand. It's horrible.
Me: It's called suspense.
Dorian_embarrassed: I don't care for it. Might I hold your sleeve?
@quest firsteviction
@if $s01003_votes < 4
    @goto S01_E003_Evicted
@goto S01_E003_Saved

== S01_E003_Evicted
@set $S0103_EVICTED = true
@playSound Sfx_Sting
SNText: <b>THE HOUSE</b>|The public has decided. {$playername}, please return your key.
{$s01002_ally}_sad: No. You'd only just got it back.
@quest evicted
@scene PARTYWEAR garden_night
The door closes without a sound. High in the east wing, a forty-first window lights up.
Me_thinking_sad: There was more to this house. If only I had given them more of a show.
@exit

== S01_E003_Saved
@playSound Sfx_Applause
SNText: <b>THE HOUSE</b>|The public has decided. Dorian, please return your key.
@quest notevicted
@if $s01003_caught
    @quest passmission
@elif $s01001_mission
    SNText: <b>THE HOUSE</b>|You promised me a caged bird, {$playername}. I am still waiting.
@if traitAffinity("dorian") >= 3
    Dorian_happy: Beaten by a friend. What a novel sensation. Do win, won't you?
@else
    Dorian_serious: Well played. I shall tell everyone I planned it.
Dorian_sneaky: A parting gift. Ask yourself who sits behind that lantern, and why they chose the seven of us.
@goout dorian
@leave dorian
@scene PARTYWEAR hall_night
{maxAffinity("amy", "theo", "priya", "marisol")}_excited: You're staying! Look, {hashtag("LuckySeven")} is all over the big screen!
Jun_serious: {$playername}. A word. I took your key, and I swapped the sugar.
Jun_suspicious: But I never touched the lights. And I didn't write that note.
Me_surprised: Then who did?
@playSound Sfx_Knock
Behind you, a lock turns. Someone is opening the front door.
They have a key. It is stamped with an eight.
