// Highward, episode 1: The Seventh Key
== S01_E001
@set $s01001_style = "warm"
@set $s01001_friend = "amy"
@set $s01001_dealt = false
@set $s01001_clue = false
@set $s01001_tip = false
@set $s01001_mission = false
@set $s01001_secret = "choir"
@set $s01001_cake = false
@set $s01001_onions = false
@cutscene Intro
@scene DAYWEAR garden_night
@hwDay 1 evening
Seven strangers. One house on a cliff. Four million people watching from their sofas.
The last guest left in Highward keeps it: every turret, every teaspoon.
@hideDayTime
Me_thinking: And I only applied because my boiler broke.
A camera swings out of the roses and looks you up and down.
@choice S0101_Entrance
- Me_excited: Blow it a kiss.
    @set $s01001_style = "bold"
    @playSound Sfx_Applause
    Far below, in the village square, a crowd roars at a big screen.
- Me_happy: Wave and say hello to Mum.
    @playSound Sfx_Applause
    Far below, in the village square, a whole crowd says "aww".
- Me_sneaky: Wink as if you know something.
    @set $s01001_style = "sly"
    You know nothing at all. The camera zooms in anyway.
@affinity PLAYER 1
The brass key in your hand is stamped with a seven. It turns without a sound.
Me_thinking: Smile, be yourself, and don't be the first one sent home. How hard can it be?
@goto S01_E001_Hall

== S01_E001_Hall
@scene DAYWEAR hall_night
@quest welcome
Amy_excited: Number seven! Oh, thank goodness. We're not allowed to touch the cake until you're here.
@tidemateIntro amy;Here for the kitchen;Baker;Up at four every day. Feeds people instead of arguing with them.
Amy_happy: I'm Amy. I bake, I talk, and I've already been told off for both.
Me_happy: I'm {$playername}. Is the cake all right?
Amy_sneaky: It's missing a corner. Nobody knows why. Don't look at my sleeve.
Dorian_flirty: So this is who they saved for last. One always keeps the good wine back.
@tidemateIntro dorian;Three moves ahead;Campaign strategist;Has won fourteen elections, none of them his own.
Dorian: Dorian. I shall be your dearest friend until roughly Thursday.
@choice S0101_Dorian
- Me_sneaky: I'll be done with you by Wednesday.
    @affinity dorian 2
    Dorian_happy: Oh, splendid. I was so afraid you'd be nice.
    @affinity PLAYER 1
- Me_happy: I'd rather have a friend who lasts.
    @affinity amy 1
    Amy_happy: Then stand by me. I keep for weeks.
- Me_suspicious: Does that line ever work?
    @affinity dorian -1
    Dorian_embarrassed: It once carried an entire county.
@playSound Sfx_Sting
Marisol_outscreen: Nobody move! I am making an ENTRANCE!
@goout all
Marisol_excited: I made it an hour ago too, but you weren't here, and it was wasted on them.
@tidemateIntro marisol;Born for the spotlight;Dance teacher;Has never walked down a staircase when she could descend it.
Marisol_flirty: Marisol. Shoulders back, darling. The nation is looking.
Jun: That's her fourth go. I'm keeping a leaderboard.
@tidemateIntro jun;Reading the rules;Game designer;Has a rule for everything, and a chart for the rules. Smiles about once a week.
Jun_serious: Jun. I make puzzles. This house has forty-one windows outside and forty inside.
Me_surprised: What does that mean?
Jun: Probably nothing. I think about it constantly.
Amy_happy: Come on, the other two are by the fire. Mind the suit of armour, it's got a microphone in it.
@goto S01_E001_Lounge

== S01_E001_Lounge
@scene DAYWEAR lounge_night
By the fire, a very large man is holding a very small teacup.
Theo_happy: Hello. Have my chair, I've warmed it. I've checked the chimney, too. Habit.
@tidemateIntro theo;A safe pair of hands;Firefighter;Carries spiders outside and apologises to them on the way.
Priya_serious: Don't thank him yet. Under clause nine, a chair may count as a bribe.
@tidemateIntro priya;Objecting already;Barrister;The only guest who read the contract. She sent it back with corrections.
Priya: Priya. One question, and I'll know if you lie. Why do you want this house?
@choice S0101_Why
- Me_happy: To fill it with people I love.
    @set $s01001_friend = "theo"
    @affinity theo 2
    Theo_happy: That's mine as well. Big table, no one left out.
- Me_serious: Because I like winning.
    @set $s01001_friend = "priya"
    @affinity priya 2
    Priya_happy: An honest witness. I'd forgotten what they look like.
- Me_embarrassed: It has a working boiler.
    Priya_surprised: That is the saddest true thing I've ever heard, and I do divorces.
    @affinity amy 1 show
    Amy_happy: Right. You're getting the big slice.
@affinity PLAYER 1
@playSound Sfx_Chime
Above the fire, a golden lantern flickers into life.
SNText: <b>THE HOUSE</b>|Good evening, guests. On the third night, the public will take back one key.
Theo_sad: Already? I've only just learned everyone's names.
SNText: <b>THE HOUSE</b>|Then let us get better acquainted. To the library, please.
@goto S01_E001_Secrets

== S01_E001_Secrets
@scene DAYWEAR library_night
@showtop amy theo marisol jun
Seven sealed envelopes lie on the library desk.
Priya_suspicious: One secret each. We match them all, or there's no hot water. Clause twelve. I did object.
Me_serious: No hot water? Give me those.
You tear open the first. "I have been banned from a garden centre."
Theo_embarrassed: They had a fire door blocked with begonias. I moved the begonias. All nine hundred.
Amy_happy: Next! "I failed my driving test six times."
Priya_angry: Five. The sixth was overturned on appeal.
Marisol_excited: "I cry at adverts for sofas." Who is this beautiful soul?
Dorian_serious: The families always look so comfortable. Next envelope, please.
The fourth card says only, "I once bought a cake and said I made it."
Amy_sneaky: Gosh. Who would do a thing like that?
Everyone turns, very slowly, to look at Amy. Amy begins to hum.
@choice S0101_Amy
- Me_happy: Claim it yourself to spare her.
    @set $s01001_cake = true
    Me: That's me. Terrible business. It still had the price on.
    @affinity amy 2 show
    Amy_embarrassed: No, it's mine. I was nineteen and the oven blew up. But that was ever so gallant.
- Me_sneaky: Amy, is that a confession in B flat?
    @affinity priya 1 show
    Priya_happy: Leading the witness. Beautifully done.
    Amy_embarrassed: It was ONE sponge. It won a prize. I've never told a soul.
Marisol_sad: Mine you will never guess, so I shall simply announce it. I get stage fright.
Theo_surprised: You? When?
Marisol: Always, darling. Why do you think I go first?
Jun_serious: Mine's next. I'll save you the trouble.
Jun holds the sixth card up to the lamp. It is completely blank.
Jun: Printing error. Or I'm very dull. Both are plausible.
Dorian_sneaky: Which leaves one envelope, and one guest. Do tell us before we read it.
@choice S0101_Secret
- Me_embarrassed: I mimed in a choir for six years.
    Marisol_surprised: Six YEARS? That is not a secret, that is a career.
- Me_embarrassed: I'm frightened of swans.
    @set $s01001_secret = "swans"
    Theo_serious: That's just good sense. I've been called out to swans.
- Me_sad: I've never won anything.
    @set $s01001_secret = "raffle"
    Amy_sad: Not even a raffle? Oh, love. Well, you've picked a big one to start with.
Deep in the walls, the pipes give a long, warm gurgle. Seven strangers cheer like old friends.
@playSound Sfx_Chime
SNText: <b>THE HOUSE</b>|{$playername}, the confessional is waiting. Come alone.
@goto S01_E001_Diary

== S01_E001_Diary
@scene DAYWEAR diary_room
The chair is enormous, golden and slightly warm.
SNText: <b>THE HOUSE</b>|The seventh key comes with a secret. One of your fellow guests works for me.
SNText: <b>THE HOUSE</b>|I call them the Magpie. They will steal, spoil and stir. Name them by the third night.
Me_suspicious: And if I can't?
SNText: <b>THE HOUSE</b>|Then you had better be very, very entertaining.
@choice S0101_Mission
- Me_excited: Consider your bird caged.
    @set $s01001_mission = true
    @affinity PLAYER 1
    SNText: <b>THE HOUSE</b>|Confidence. It films so well, just before a fall.
- Me_sad: I don't like spying on friends.
    SNText: <b>THE HOUSE</b>|You have known them for eleven minutes.
    Me_embarrassed: They were a good eleven minutes.
- Me_sneaky: Give me a head start. @pay E
    @set $s01001_mission = true
    @set $s01001_clue = true
    @playSound Sfx_Sparkle
    A drawer slides out of the arm of the chair. In it lies a scrap of squared paper.
    SNText: <b>THE HOUSE</b>|The Magpie dropped this. They plan everything on it.
    Me_thinking: Squared paper. Someone who likes grids.
    @affinity PLAYER 1
SNText: <b>THE HOUSE</b>|Tell no one. Now go and look innocent.
@goto S01_E001_Kitchen

== S01_E001_Kitchen
@scene DAYWEAR kitchen_night
@hwTime midnight
The party has ended up in the kitchen, as all parties do.
@hideDayTime
@showtop theo priya marisol jun
@if $s01001_cake
    Amy_happy: There's my shop-bought accomplice. I saved you the corner. Well, I saved you where the corner was.
    Amy_suspicious: You were ages, though. What did it want?
@else
    Amy_suspicious: You were ages. What did it want? And for the record, I hum in D.
@choice S0101_Cover
- Me_sneaky: It says I'm a fire hazard. Too dazzling.
    @topExp theo HAPPY
    @affinity marisol 1 show
    Marisol_happy: They tell me this everywhere. You learn to live with it.
    @affinity PLAYER 1
- Me_embarrassed: Oh, just my microphone.
    @topExp priya SUSPICIOUS
    Priya_suspicious: Twenty minutes, for a microphone. Noted.
    @showPopup entertainment_missed
Amy_happy: Well, you're in time for the toast. Go on, seven. Say something we can put on a tea towel.
@choice S0101_Toast
- Me_excited: May the best guest win. Thank you, I will.
    @affinity dorian 1 show
    Dorian_happy: To modesty. May it rest in peace.
- Me_happy: To seven keys and one front door.
    @affinity theo 1 show
    @set $s01001_onions = true
    Theo_embarrassed: That's lovely. No, it's just the onions.
    Jun: There are no onions.
@playSound Sfx_Clink
@affinity PLAYER 1
@goout all dorian
@actor dorian
As the others drift upstairs, Dorian stays behind, turning his glass by the stem.
Dorian_sneaky: A small proposal. You never say my name in that confessional, and I never say yours.
@choice S0101_Deal
- Me_sneaky: Deal. Until Thursday.
    @set $s01001_dealt = true
    @affinity dorian 1
    Dorian_happy: I do love a contract with an end date.
- Me_serious: I don't make deals on day one.
    @affinity dorian -1
    Dorian_serious: Prices rise, you know. Sleep well.
- Me_flirty: First tell me what you've noticed. @pay D
    @set $s01001_dealt = true
    @set $s01001_tip = true
    @affinity dorian 2
    Dorian_surprised: Payment in advance? You've done this before.
    Dorian_sneaky: Amy hums when she fibs. Priya is homesick. And someone here never once looks for the cameras.
    Me_thinking: Because they already know where every one of them is.
@affinity PLAYER 1
@goto S01_E001_Feather

== S01_E001_Feather
@scene DAYWEAR hall_night
You are halfway up the stairs when the chandelier goes out.
@lights off
@playSound Sfx_Heartbeat
Quick footsteps. A brush against your sleeve. A click, like a door where no door should be.
@lights on
{$s01001_friend}_surprised: {$playername}? I heard something. Are you all right?
Me_surprised: I'm fine. I just... my key. It was in this pocket.
In its place are a black and white feather and a folded note.
@playSound Sfx_Sting
SNText: No key, no place in the house. Three nights, number seven.|Catch me if you can.
Me_thinking_serious: So much for a secret mission. The Magpie is hunting me.
@quest firstEP
