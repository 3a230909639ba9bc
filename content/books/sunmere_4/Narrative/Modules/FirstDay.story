// The body of episode 1, which both of its openings lead into.
== FirstDay
@set $s04001_visited = "mateo"
@set $s04001_crew = "callum"
@set $s04001_wish = "home"
@set $s04001_song = false
@set $s04001_socks = false
@quest welcome
@tidemateIntro callum;On duty, allegedly;Lifeguard;Has saved nineteen swimmers and one goat. Jokes most when he is scared.
Callum: Callum. Lifeguard. You must be Odile's {$playername}. She said you'd arrive with a splash.
@choice S0401_Callum
- Me_flirty: Do you rescue people too?
    @affinity callum 2
    Callum_embarrassed: I, er. Yes. Ten till six. Later by appointment.
- Me_happy: Will it need the kiss of life?
    @affinity callum 1
    Callum_happy: I never kiss luggage on the first day. Too much baggage.
- Me_sad: All my socks were in there.
    @set $s04001_socks = true
    Callum_serious: Nobody has worn a sock here since 1987. You're free now.
@goto FirstDay_Steps

== FirstDay_Steps
He takes one handle of the suitcase. It leaves a trail up the pier like a snail.
Callum: Quick tour. That's the shop. That's the other shop, they don't speak. That's Gull Rock.
Far out in the bay, a striped lighthouse stands on a lump of stone.
Callum_serious: Runs itself these days. The keeper sailed off ten years ago and never came home.
Callum: Your aunt still looks at it every night. Says she's checking the bulb.
Me_thinking: Aunt Odile has never checked a bulb in her life.
Callum_happy: Anyway! Driftwood House is up the steps. White walls, pink flowers, roof mostly on.
@goto FirstDay_Terrace

== FirstDay_Terrace
@scene DAYWEAR terrace_day
The key is under a stone crab. The door, it turns out, has no lock.
@playSound Sfx_Camera
Yuki_excited: Don't move! Wet shoes, lost look, perfect light. That's my cover.
@tidemateIntro yuki;Just passing through;Travel photographer;Sixty countries, one rucksack. Booked two nights here, last April.
Yuki_happy: Yuki, room two. I'm leaving tomorrow.
Rafi_outscreen: She says that every day. I've set it to music.
Rafi_happy: Rafi. Room five, or the hammock, depending on the moon.
@tidemateIntro rafi;Between verses;Musician;Pays his rent in songs. Has begun two hundred and finished three.
Rafi: You walk in three-four time, did you know? What brings a waltz like you to the end of the line?
@choice S0401_Wish
- Me_happy: I want somewhere that feels like home.
    @affinity rafi 1
    Rafi_happy: Careful. That's how this place gets you.
- Me_excited: I want an adventure.
    @set $s04001_wish = "adventure"
    @affinity yuki 2
    Yuki_excited: Yes! Say yes to everything and apologise by postcard.
- Me_flirty: I wouldn't mind falling in love.
    @set $s04001_wish = "love"
    @affinity rafi 2
    Rafi_surprised: Just like that, out loud? It takes me four verses.
Me: Did my aunt say when she'd be back?
Yuki_suspicious: She put on her yellow hat, said "that should do it", and sailed off before breakfast.
Rafi: She left you instructions. They're on the fridge, under the other crab.
SNText: 1. Kick the boiler on the left.|2. Never let Rafi explain jazz.|3. Say yes to things.
Me_surprised: That's it? What about bookings? Bills? How many guests do we have?
Yuki_embarrassed: You're looking at them.
Rafi_sad: There was a man in May, but he'd come to read the meter.
Yuki_happy: Go and explore. Everyone ends up at the grill by sunset. It's like a drain, but with fish.
@openVilla day true
@choice S0401_Explore
- Beach:isla
    @goto FirstDay_Beach
- Grill:mateo
    @goto FirstDay_Grill
- Cove:nia
    @goto FirstDay_Cove

== FirstDay_Beach
@set $s04001_visited = "isla"
@scene DAYWEAR beach_day
Isla_excited: You! Good shoulders. Grab a board, my two o'clock's been stung by something.
@call MeetIsla
Isla_happy: Give me ten seconds. Wetsuit. And you're not paddling out in jeans.
@goout isla
She sprints up the sand, shedding flip-flops, and is back before you've counted six, with a swimsuit for you.
You change behind the surf shed, hopping on one leg, while she counts down from ten out loud.
@sceneFlash SWIMWEAR beach_day
Isla_excited: Zipped to the chin. One rule. Look where you want to go, not at what you're scared of.
@choice S0401_Surf
- Me_excited: Paddle for the biggest wave.
    You stand for three whole seconds. Then the sea folds you up like a deckchair.
    @affinity isla 2
    Isla_happy: Terrible! Fearless! I can work with that.
- Me_embarrassed: Start with a very small one.
    It carries you gently up the sand and leaves you beside a toddler.
    @affinity isla 1
    Isla_happy: A wave's a wave. You're a surfer now, no refunds.
Afterwards you sit on the boards and drip.
Isla: Your aunt taught me to swim, you know. Threw a sandwich off the pier and said "fetch".
Me_happy: That sounds like her.
Isla_serious: She's been odd lately. Kept asking who'd help if the house was in trouble. Like a drill.
Isla_excited: Anyway. Race you to the grill. I've already started!
@goto FirstDay_Evening

== FirstDay_Grill
@scene DAYWEAR grill_day
Mateo_serious: Stop. You have the face of someone who had a ferry sandwich. Sit.
@call MeetMateo
Mateo: Sardines, burnt lemon, my grandmother's green sauce. Tell me the truth. I can take it.
@choice S0401_Taste
- Me_happy: I may cry.
    @affinity mateo 1
    Mateo_happy: Please. That's what the napkins are for.
- Me_thinking: It needs a little chilli.
    He stares at you. He tastes it. He walks once around the shack.
    @affinity mateo 2
    Mateo_surprised: Three generations, and nobody had the courage.
He wipes the same clean patch of counter for a while.
Mateo: Table one is your aunt's. Every night, facing the lighthouse, two glasses.
Me_surprised: Two? Who's the other one for?
Mateo_sad: I only bring them. A good cook knows when not to lift the lid.
Mateo_happy: Here, chop these. If you're staying for sunset, you're staff.
@goto FirstDay_Evening

== FirstDay_Cove
@set $s04001_visited = "nia"
@scene DAYWEAR cove_day
Nia_serious: Please don't put that foot down. You're about to stand on Gerald.
@call MeetNia
Nia: Common octopus. He's stolen two of my pens and, I suspect, a grant application.
@choice S0401_Gerald
- Me_happy: Offer Gerald a finger.
    One cool arm curls around it, thinks, and lets go.
    @affinity nia 2
    Nia_surprised: It took me five months to get that. I'm thrilled and slightly furious.
- Me_flirty: Ask her to tell you everything.
    @affinity nia 1
    Nia_excited: Really? Nobody ever... Right. Three hearts. We'll start with the left one.
The tide slides in around your ankles while she talks. You don't notice for ages.
Nia: Your aunt borrowed my current charts last week. She wanted to know where a bottle would wash up.
Me_suspicious: A bottle?
Nia_embarrassed: To the nearest metre. I assumed it was a hobby. I don't always ask the follow-up question.
Nia_happy: We should go, or we'll be cut off. It's only happened to me nine times.
@goto FirstDay_Evening

== MeetIsla
@tidemateIntro isla;Chasing the next set;Surf coach;Nearly turned professional. Races everything, including kettles.

== MeetMateo
@tidemateIntro mateo;Taking it personally;Cook at the beach grill;Left a famous kitchen to cook six things perfectly.

== MeetNia
@tidemateIntro nia;Counting limpets;Marine biologist;Shy with people, on first-name terms with the whole reef.

== FirstDay_Evening
@scene DAYWEAR grill_night
@playSound Ambience_Waves
@showtop callum yuki rafi
The sun melts into the sea. Yuki was right: everyone is here.
@if $s04001_visited == "mateo"
    Mateo_happy: Staff sit at the counter. I saved you the stool that doesn't wobble.
@elif $s04001_visited == "isla"
    Isla_happy: There you are! I won, obviously. I saved you the stool that doesn't wobble.
@else
    Nia_happy: We made it with a metre to spare. Quick, take the stool that doesn't wobble.
@if $s04001_visited != "mateo"
    Mateo_happy: Odile's family eats free. Don't argue, it goes cold while you argue.
    @call MeetMateo
@if $s04001_visited != "isla"
    Isla_excited: Is this the new one? Good shoulders. Can you sail? Doesn't matter.
    @call MeetIsla
@if $s04001_visited != "nia"
    Nia_embarrassed: Hello. Nia. I'd shake hands, but I've been holding a sea cucumber.
    @call MeetNia
Isla_serious: Business. The Lantern Regatta's in two days. Two to a boat, once round Gull Rock, keep your lantern lit.
Mateo: Driftwood House has sailed in it for forty years. So you'll need a crewmate. We say "tidemate".
@showtop isla mateo nia callum yuki rafi
Six people become very interested in looking available.
@choice S0401_Crew
- Isla
    @set $s04001_crew = "isla"
    Isla_excited: Correct answer. We train at dawn. Dawn's the early one.
- Mateo
    @set $s04001_crew = "mateo"
    Mateo_happy: Me? Then we may lose, but we'll have the best picnic on the water.
- Nia
    @set $s04001_crew = "nia"
    Nia_surprised: Oh! I do know every current in the bay. Personally.
- Callum
    Callum_happy: Smart. If we sink, I'm already there.
- Yuki
    @set $s04001_crew = "yuki"
    Yuki_embarrassed: Two days? Well. I suppose I could leave the day after.
- Rafi
    @set $s04001_crew = "rafi"
    Rafi_happy: I know twenty-six songs about boats. How different can it be?
@affinity {$s04001_crew} 2
@couple player {$s04001_crew}
@quest pairing
@actor mateo
Mateo rings a saucepan with a ladle, which seems to make it legal.
Mateo_happy: To Driftwood House! May she float.
Yuki_suspicious: Has anyone actually seen the boat this year?
There is a short silence, of the kind you will later remember.
Callum_happy: Who wants pudding?
@if $s04001_socks
    Callum_embarrassed: Oh, and these were on the rocks by the pier. I think the sea has given back your socks.
    Callum_happy: One each of two pairs. Very 1987.
@goto FirstDay_Bottle

== FirstDay_Bottle
@scene DAYWEAR beach_night
Later, someone lights a fire on the sand. Someone else tunes a guitar for so long that it becomes a song.
One by one the others wander off to paddle, until only two of you are left by the flames.
// Isla grew up here, and Yuki came this spring; the others washed up years ago.
@if $s04001_crew == "isla"
    Isla: Most of the others came for a week, and Odile kept forgetting to bring the bill. I'm the only one of us born here.
@elif $s04001_crew == "yuki"
    Yuki: I booked two nights, last April. Odile keeps forgetting to bring the bill.
@else
    {$s04001_crew}: Most of us aren't from here, really. We came for a week, and Odile kept forgetting to bring the bill.
Me: She sent me a card every birthday. Never the right month.
{$s04001_crew}_happy: She talks about you. She says you're the only one in the family who'd know what the place is for.
{$s04001_crew}: So, tidemate. One day in. Sorry you came?
@choice S0401_Fire
- Me_happy: Not for a second.
    @affinity {$s04001_crew} 1
    {$s04001_crew}_happy: Good. It suits you here.
- Me_embarrassed: Ask me when my shoes are dry.
    {$s04001_crew}_happy: That'll be September. I can wait.
- Me_flirty: Dance with me and find out. @pay E
    @set $s04001_song = true
    @if $s04001_crew == "rafi"
        He hums a waltz, makes up the words as you go, and treads on your feet in three-four time.
    @else
        Down by the water, the guitar slips into a waltz. The sand is still warm. Neither of you knows the steps.
    @eyeploji {$s04001_crew} HEARTEYES
    @affinity {$s04001_crew} 2
    {$s04001_crew}_flirty: I'm going to be humming this all week, and it'll be your fault.
@playSound Sfx_Clink
Something knocks against your ankle. A green bottle, with your name on it.
{$s04001_crew}_surprised: That's Odile's writing. How did she get it to wash up HERE?
SNText: Darling, a small thing. The house is ours only while a Driftwood boat finishes the regatta.
SNText: Miss one year and it goes to the harbour company. They want a car park.
Me_surprised: All right. Fine. We just have to finish. At least there's a boat.
You turn the page over.
@playSound Sfx_Sting
SNText: P.S. Terribly sorry about the boat.
@quest firstEP
