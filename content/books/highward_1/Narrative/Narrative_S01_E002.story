// Highward, episode 2: Salt and Sugar
== S01_E002
@set $s01002_ally = "amy"
@set $s01002_dessert = "tart"
@set $s01002_dressed = false
@set $s01002_blame = false
@set $s01002_passage = false
@set $s01002_kind = false
@scene SLEEP S1_BATHROOM
@groupSceneOverlay noflash towel marisol
@hwDay 2 morning
You have searched your bed, your bags and both your shoes. The key is still gone.
@hideDayTime
@playSound Sfx_Knock
Marisol_outscreen: Whoever is in there, I have a face to put on, and it takes two hours!
Marisol_surprised: Oh! Darling, you look like the last act of an opera.
@if $s01001_style == "bold"
    Marisol_flirty: And after that kiss to the camera, too. I was sick with envy.
@elif $s01001_style == "sly"
    Marisol_suspicious: Where is the wink from last night? I was going to steal it.
@else
    Marisol_happy: What will your mother think? You waved at her so nicely.
@choice S0102_Mirror
- Me_sad: Swoon onto the edge of the bath.
    @affinity marisol 2
    Marisol_excited: The wrist! The little sigh! Who TRAINED you?
    @affinity PLAYER 1
- Me_suspicious: Where were you when the lights went out?
    Marisol_embarrassed: Stuck in my dress. Theo had to cut me free. He has a special tool.
    Me_thinking: Nobody would invent that. Two alibis in one.
    @affinity PLAYER 1
@playSound Sfx_Chime
SNText: <b>THE HOUSE</b>|Tonight you will cook the Midnight Supper. If it fails, two of you will face the vote.
@goout all
@groupSceneOverlay noflash none marisol
@goto S01_E002_Breakfast

== S01_E002_Breakfast
@scene DAYWEAR lounge_day
Breakfast is being held in an atmosphere of deep suspicion.
Priya_angry: My highlighter has gone. The yellow one. I have had it since law school.
Theo_sad: And my lucky sock. Only the left one. It's the left one that's lucky.
Amy_suspicious: Somebody's been at my wooden spoon, too. There was a feather in the drawer.
Me_thinking: So I'm not the only one. The Magpie had a busy night.
Dorian_sneaky: How curious that nothing of {$playername}'s is missing. Or is it?
@choice S0102_Breakfast
- Me_sneaky: Only my respect for you, Dorian.
    @affinity dorian 1
    Dorian_happy: You'll find it. People always do, in the last place they look.
- Me_serious: Everyone, turn out your pockets.
    @showtop marisol jun
    The haul is three hairpins, a dog biscuit, a tiny pencil and a signed photograph of Marisol.
    Priya_suspicious: Whose is the pencil?
    Jun: Mine. It's for very small ideas.
- Me_happy: Give Theo one of your own socks.
    @set $s01002_kind = true
    @affinity theo 2 show
    It goes about halfway up his foot.
    Theo_happy: I can feel it working already.
@if $s01001_secret == "swans"
    Jun_serious: Also, there's a swan on the lawn. I thought you'd want to be told.
@elif $s01001_secret == "choir"
    Jun_serious: Also, the House wants a song after supper. You can stand at the back and move your mouth.
@else
    Jun_serious: Also, you finished your toast first. That's technically a win. Congratulations.
Me_thinking: Any one of them could have my key in their shoe. And I like them all. That's the worst of it.
@goto S01_E002_Garden

== S01_E002_Garden
@scene DAYWEAR garden_day
Me_thinking: I can't search a whole house alone. The House said to tell no one. It didn't say please.
@showtop amy theo priya
Amy is picking mint. Theo is rescuing a bee from the fountain. Priya is reading the contract again, for fun.
@choice S0102_Ally
- Confide in Amy.
    Amy_angry: They picked your POCKET? After I gave them cake?
    Amy_serious: Right. People tell a baker everything. I'll keep my ears open and my oven on.
- Confide in Theo.
    @set $s01002_ally = "theo"
    Theo_sad: You carried that around all night by yourself? Come here.
    Theo_serious: I know buildings. If there's a door in that hall, I'll find the draught.
- Confide in Priya.
    @set $s01002_ally = "priya"
    Priya_excited: A theft, a closed circle of suspects and no police? It isn't even my birthday.
    Priya_serious: I accept the case. Say nothing to anyone without me.
@affinity {$s01002_ally} 2
@coupleNoView player {$s01002_ally}
@quest secretally
@if $s01002_ally == $s01001_friend
    {$s01002_ally}_happy: I knew something was wrong on those stairs. I'm glad you told me.
@else
    {$s01002_ally}_happy: You hardly know me, and you picked me. I won't forget it.
You shake on it behind a hedge, in full view of nine cameras.
@affinity PLAYER 1
@goto S01_E002_Kitchen

== S01_E002_Kitchen
@scene DAYWEAR kitchen_day
@showtop dorian jun marisol
Amy_excited: Aprons on! Dorian, peel. Jun, weigh. Marisol, stop flambéing things.
Dorian_sad: I have advised two prime ministers.
Amy: Then you'll be used to potatoes. {$playername}, you're on pudding. What are we making?
@graphicButtons Desserts
@choice S0102_Dessert
- Lemon tart
    Amy_happy: Sharp, sunny, hard to get wrong. Like me before lunch.
- Berry pavlova
    @set $s01002_dessert = "pavlova"
    @affinity marisol 1 show
    Marisol_excited: A dessert named for a dancer! I shall weep into it.
- Golden chocolate tower @pay E
    @set $s01002_dessert = "chocolate tower"
    @exploji amy STARSTRUCK
    @affinity amy 2
    Amy_excited: Three tiers? With gold leaf? I've waited all my life for someone this reckless.
    She shows you her grandmother's way of folding the batter. She has never shown anyone.
@affinity PLAYER 1
@goout all
Jun: Sugar. Four hundred grams exactly. I drew a chart of who needs the oven when.
The chart is beautifully neat. It fills every little square on the page.
@if $s01001_clue
    Me_thinking_suspicious: Little squares. Where have I seen that paper before?
Dorian_sneaky: Do excuse me. Priya is waiting in the library, where we shall not be conspiring.
@playSound Sfx_Message
SNText: <b>THE HOUSE</b>|A treat for my seventh guest. The screening room is unlocked for two minutes.
@goto S01_E002_Screening

== S01_E002_Screening
@scene DAYWEAR screening_tv
The screen flickers. It is the library, live.
Dorian_serious: Someone has been in my room. My cufflinks were moved. Alphabetised, Priya.
Priya_suspicious: And you suspect {$playername}?
@if $s01001_dealt
    Dorian: We have an arrangement. I find, to my horror, that I mean to keep it.
@else
    Dorian_sneaky: Anyone who refuses me is either honest or dangerous. I'm hoping for dangerous.
@if $s01002_ally == "priya"
    Priya_sneaky: I couldn't possibly comment on a client. On a guest. On a guest I barely know.
@else
    Priya_serious: I suspect everyone. It saves time.
Me_thinking: He's rattled. Would the Magpie burgle himself?
The picture jumps. For half a second you see a narrow room, a round window and a shelf of small things.
A highlighter. A wooden spoon. One enormous sock.
Me_surprised: Wait! Go back!
SNText: <b>THE HOUSE</b>|Oh dear. Two minutes already.
@goto S01_E002_Dress

== S01_E002_Dress
@scene PARTYWEAR lounge_night
A box with a gold ribbon is waiting on your chair.
Marisol_excited: From the House! Open it, open it, or I shall.
@tryOutfit_start PARTYWEAR 3
Marisol_flirty: Oh, now THAT is how one arrives at a supper. And with {getPlayerEyeColour()} eyes! It is almost cheating.
@choice S0102_SC203_C203
- *TRYOUTFIT* Wear it tonight.
    @set $s01002_dressed = true
    @tryOutfit_end BUY
    @quest outfit
    @eyeploji marisol HEARTEYES
    Marisol_happy: I am being upstaged, and I am not even angry.
    @affinity PLAYER 1
- Keep my own look.
    @tryOutfit_end NO
    Marisol: Loyal to your clothes. It is a kind of style.
@dressUsed
@goto S01_E002_Supper

== S01_E002_Supper
@scene PARTYWEAR hall_night
@hwTime midnight
Candles, silver, seven chairs. The soup is a triumph. Even the potatoes have a certain authority.
@hideDayTime
@showtop priya marisol jun dorian
@if $s01002_dressed
    Theo_surprised: Wow. You look like you own the place already.
@actor theo
Then you carry in the {$s01002_dessert}. Theo takes a huge, trusting bite.
@playSound Sfx_Sting
Theo_embarrassed: It's... really... could I have all of the water, please?
@topExp marisol SURPRISED
Amy_sad: Salt. It's solid salt. I filled those jars myself. It's my kitchen, it's my fault.
Under the dish, where only you can see it, lies a black and white feather.
@choice S0102_Salt
- Me_serious: I made it. Blame me, not Amy.
    @set $s01002_blame = true
    @affinity amy 2
    Amy_surprised: You daft, lovely thing. They'll put you up for that.
    @affinity PLAYER 1
- Me_sneaky: Eat a whole slice without blinking.
    It is like biting the sea. You ask for seconds.
    @affinity jun 2 show
    Jun_surprised: I did not design for... I did not expect that.
    @affinity PLAYER 1
- Me_sad: Say nothing.
    @affinity amy -1
    Amy clears the plates alone.
    @showPopup entertainment_missed
@goto S01_E002_Fountain

== S01_E002_Fountain
@scene PARTYWEAR garden_night
Nobody wants coffee. You step outside to get the taste of the sea out of your mouth.
@actor priya sad
Priya is sitting on the rim of the fountain with her shoes off. She hasn't heard you.
Priya_sad: Goodnight, Mina. Brush the back ones. Mummy's winning.
She is saying it to a camera in a rose bush.
Priya_embarrassed: Ah. That was privileged.
Priya_sad: She's six. I've missed four hundred bedtimes for other people's arguments. I wanted to win her a garden.
@choice S0102_Priya
- Me_happy: Say goodnight to Mina too.
    You wish the rose bush sweet dreams, and tell it that its mother is terrifying.
    @affinity priya 2
    Priya_happy: She'll have that printed on a mug.
- Me_serious: Sit with her and say nothing.
    The fountain does the talking. After a while she leans, very slightly, on your shoulder.
    @affinity priya 1
    Priya: Thank you. No further questions.
Priya_serious: One good turn. I was watching the table when Theo took that bite.
Priya: Five people looked at Theo. One looked at the clock, as if checking it had happened on time.
Me_surprised: Who?
Priya_suspicious: The candles were in my eyes. But it was the quiet end of the table.
@goout all
@actor dorian embarrassed
On your way in you pass the kitchen window. Dorian is at the sink, in his cufflinks, scrubbing the supper pans.
Dorian_embarrassed: You saw nothing. I have a reputation for being unpleasant, and it took years.
Me_thinking: One suspect washes up in secret. Another talks to a rose bush. This is going badly.
@goto S01_E002_Library

== S01_E002_Library
@scene PARTYWEAR library_night
{$s01002_ally}_serious: Over here. There's a trail of salt, and it stops dead at this bookcase.
Me_thinking: Forty-one windows outside. Forty inside.
@choice S0102_Bookcase
- Me_angry: Knock and shout, "I know you're there!"
    @playSound Sfx_Knock
    A long silence. Then, politely, the bookcase knocks back.
    {$s01002_ally}_surprised: I'd like it on record that I didn't scream.
- Me_sneaky: Pull out every book about birds. @pay D
    @set $s01002_passage = true
    @playSound Sfx_Sparkle
    The ninth one clicks. Behind the shelves is a tiny room with one window and a bag of sugar.
    On the wall hangs a plan of the house, drawn like a level from a video game.
    @affinity {$s01002_ally} 1
    {$s01002_ally}_excited: No key, but look at this! We've found the nest.
@affinity PLAYER 1
@scene PARTYWEAR diary_room
@call DiaryVerdict
@affinity PLAYER 1
SNText: <b>THE HOUSE</b>|Now, the supper failed, so two guests face the vote. The first is Dorian, for the potatoes.
Me_surprised: And the second?
@playSound Sfx_Heartbeat
SNText: <b>THE HOUSE</b>|The second is any guest who cannot show me their key.
SNText: <b>THE HOUSE</b>|May I see yours, {$playername}?
