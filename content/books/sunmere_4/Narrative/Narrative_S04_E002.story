// Sunmere, episode 2: A Name for a Boat
== S04_E002
@set $s04002_boat = "Driftwood"
@set $s04002_sail = "striped"
@set $s04002_helper = "mateo"
@set $s04002_bell = false
@set $s04002_romance = false
@set $s04002_dressed = false
@set $s04002_pell = "warned"
// Read as in episode 1's opening, for a tester who starts here.
@default $s04001_crew = "callum"
@default $s04001_song = false
@default $s04001_dived = false
@scene SWIMWEAR cove_day
You find the boat at the cove. Most of it is in one place.
Nia_serious: No sail, no bell, and a hole the size of a dinner plate. Also, Gerald the octopus lives in it.
Me_surprised: What did my aunt DO to it?
Nia: She met a rock. I'm told she had right of way.
Yuki_sad: It's very beautiful, as a ruin. That isn't helpful, is it?
Callum_sad: I've seen this before. All we can do now is make her comfortable.
Me_serious: If she doesn't finish tomorrow, Driftwood House becomes a car park.
Isla_angry: A CAR park? There are four cars on this island!
@choice S0402_Rally
- Me_excited: Then we fix her. Today. All of us.
    @affinity isla 2
    Isla_excited: That's the stuff! Callum, lift. No, with your legs.
- Me_sad: I can't do this on my own.
    @affinity mateo 2 show
    Mateo_happy: Who said on your own? Odile fed half of us when we washed up here.
- Me_happy: Gerald, this is your notice to quit.
    @affinity nia 2 show
    Nia_happy: He's taking it well. He's only gone a bit purple.
Rafi: The name's worn off. You can't mend a boat with no name. She won't know you're talking to her.
@objectName $s04002_boat
Rafi_happy: {$s04002_boat}. Oh, that sings. Nothing rhymes with it, but it sings.
{$s04001_crew}: Timber, rope, paint. We'd better split up. Where do you want to start?
@openVilla day
@choice S0402_Errand
- Grill:mateo,rafi
    @goto S04_E002_Timber
- Pier:callum,isla
    @goto S04_E002_Rope
- Terrace:yuki
    @goto S04_E002_Paint

== S04_E002_Timber
@scene DAYWEAR grill_day
@actor mateo serious
Mateo is sawing the end off his own counter.
Me_surprised: Mateo, that's your bar!
Mateo_serious: It's the best oak on the island. When I came here I had one pan and no nerve left.
Mateo_happy: Odile ordered lunch every day until other people did. So. The bar can be shorter.
Rafi_happy: I'm holding the other end. Emotionally.
@affinity mateo 1
@goto S04_E002_Sail

== S04_E002_Rope
@set $s04002_helper = "callum"
@scene DAYWEAR pier_day
Callum_happy: Forty metres of the council's finest rope. If anyone asks, it's being tested.
Isla_suspicious: You've tied that knot three times. What's up?
Callum_sad: I'm on the rescue boat's list for the mainland. Proper storms. I haven't told them yes.
Callum_embarrassed: Turns out I'm only brave in water I know. Anyway! Rope!
@if $s04001_dived
    Me_happy: Nineteen swimmers and a goat, Callum. Rope is the easy part. You'll do.
@else
    Me_happy: You went in after a suitcase you'd never met. You'll do.
@affinity callum 1
@goto S04_E002_Sail

== S04_E002_Paint
@set $s04002_helper = "yuki"
@scene DAYWEAR terrace_day
Yuki_excited: I found paint in the attic, and forty years of regatta photos. Look at Odile's hat!
Yuki_suspicious: Funny. She's with the same man in every one, up to ten years ago. The old lighthouse keeper.
Yuki_sad: Forty years in one place. I used to think that was the saddest thing I could imagine.
Me: And now?
Yuki_embarrassed: Now I've bought a plant. Don't tell Rafi.
@affinity yuki 1
@goto S04_E002_Sail

== S04_E002_Sail
@scene SWIMWEAR beach_day
By three o'clock the hole is patched, and {$s04002_boat} looks almost like something that floats.
Isla: I've raided the surf shed. Three sails. Pick the one you want everyone to see from behind.
@graphicButtons Sails
@choice S0402_Sail
- Coral stripes
    Isla_happy: A classic. Stripes are faster, that's just science.
    Nia_serious: It is not.
- Lagoon waves
    @set $s04002_sail = "blue"
    @affinity nia 1 show
    Nia_happy: The exact blue of the bay at four metres. I approve.
- Golden sun @pay E
    @set $s04002_sail = "golden"
    @exploji isla STARSTRUCK
    @affinity isla 2
    Isla_sad: That's the one I won the juniors with. I never thought I'd see it full of wind again.
Nia: That leaves the bell. No bell, no entry. I think it's on the reef, under the arch.
@sceneFlash SWIMWEAR cove_day In
@playSound Sfx_Splash
@quest snorkel
Below the surface everything is green and gold. Something glints between two rocks.
@choice S0402_Dive
- Me_serious: Take a big breath and go for it.
    It takes four tries. You come up spluttering, with the bell on your fist.
    @affinity {$s04001_crew} 1 show
    {$s04001_crew}_happy: Ring it! Go on, you've earned it.
- Me_sneaky: Trade Gerald a pen for it.
    An arm takes the pen. There is a pause. Another arm pushes out the bell.
    @affinity nia 2 show
    Nia_excited: That's barter. That's a PAPER. You're going to be second author!
- Me_flirty: Dive together, hand in hand.
    @set $s04002_bell = true
    You sink through a cloud of silver fish and lift the bell between you.
    Under the weed, words are cut into the brass: "O, keep the light and I'll find my way back. T."
    @affinity {$s04001_crew} 2 show
    {$s04001_crew}_surprised: O is Odile. So who is T?
@playSound Sfx_Chime
@goto S04_E002_Trial

== S04_E002_Trial
@scene SWIMWEAR pier_day
Six people and one octopus watch {$s04002_boat} slide into the harbour. She thinks about it, and floats.
Rafi_excited: She lives!
A man in a grey suit is waiting on the pier, with a clipboard and a tape measure.
"Mr Pell, harbour company," he says. "Is that an entry, or are you disposing of it?"
Isla_angry: Hold my board.
Callum_serious: Isla, no. I'd only have to go in after him.
"Forty spaces," says Mr Pell, gazing up at Driftwood House. "And a machine that doesn't give change."
@choice S0402_Pell
- Me_serious: See you at the finish line, Mr Pell.
    @affinity isla 1
    Isla_happy: Ooh, that was cold. I've got goosebumps.
- Me_happy: Come to our party tonight.
    @set $s04002_pell = "invited"
    He looks at you as though nobody has ever asked him to anything. He says he has a lot of measuring on.
    @affinity mateo 1 show
    Mateo_happy: That's exactly what Odile would have done. It's very annoying to be on the end of.
- Me_sneaky: Ring the bell right beside his ear.
    @set $s04002_pell = "soaked"
    @playSound Sfx_Chime
    The clipboard describes a graceful arc into the sea.
    @affinity callum 1
    Callum_happy: Oh no. If only there were a lifeguard.
@goout all
You take her round and round the harbour for practice.
{$s04001_crew}_excited: We're moving! We're really moving! Is it meant to be backwards?
Me_surprised: Duck!
{$s04001_crew}_surprised: Where? Ow.
By the third lap you have stopped apologising and started to move like one person with four elbows.
You tie her up at the end of the pier with a knot of your own invention.
@goto S04_E002_Party

== S04_E002_Party
@scene PARTYWEAR terrace_night
The night before the regatta, Driftwood House always throws a party. Nobody told you. They just arrive.
Yuki_excited: Host coming through! I found this at the market and it shouted your name.
@tryOutfit_start PARTYWEAR 4
Yuki_flirty: Oh, the camera is going to be unbearable about you.
@choice S0402_Outfit
- *TRYOUTFIT* Wear it to the party.
    @set $s04002_dressed = true
    @tryOutfit_end BUY
    @quest turnhead
    @playSound Sfx_Camera
    @affinity yuki 1
- Stay as I am.
    @tryOutfit_end NO
    Yuki_happy: Also a strong look. I'll shoot you from the left.
@dressUsed
By nine the terrace is full. Both shopkeepers have come, and are not speaking to each other by the crisps.
@if $s04002_pell == "invited"
    And Mr Pell has come, in the grey suit. He stands by the lemonade, not dancing, and measures the terrace twice.
    Mateo_sneaky: He's asked for a second sausage. That's how it starts with Odile, too.
@elif $s04002_pell == "soaked"
    Mr Pell's clipboard hangs on the gate to dry. Someone has drawn a moustache on the plan of the car park.
@else
    Out on the pier, a grey suit paces forty spaces in the dark. Nobody offers it a sausage.
Mateo_happy: Four people have asked me if you have rooms free. I said you'd have to check.
Me_happy: We have eleven rooms free.
Mateo_sneaky: Yes, but check slowly.
@goout all
@if $s04002_dressed
    @eyeploji {$s04001_crew} HEARTEYES show
    {$s04001_crew}_surprised: Wow. I had a sentence ready, and it's gone.
@elif $s04001_song and $s04001_crew == "rafi"
    {$s04001_crew}_flirty: I've been humming our waltz all day. It's grown a second verse, and it's about you.
@elif $s04001_song
    {$s04001_crew}_flirty: Rafi's playing our waltz. I told you I'd be humming it.
@else
    {$s04001_crew}_happy: There's paint in your hair. No, leave it. It's a good colour.
You slip away from the noise and sit with your feet in the pool.
@switchView close
@call TidemateConfides
@choice S0402_Heart
- Me_flirty: Kiss your tidemate.
    @set $s04002_romance = true
    It tastes of salt and lemonade. Somewhere behind you, the music changes key.
    @affinity {$s04001_crew} 2
    @quest kissormiss
    {$s04001_crew}_embarrassed: Well. That's going to make steering complicated.
- Me_happy: I'm glad I picked you, friend.
    @affinity {$s04001_crew} 1
    {$s04001_crew}_happy: Best crew on the island. Worst boat, but best crew.
@switchView body
@playSound Ambience_Rain
A fat drop of rain lands in the pool. Then all the others do.
Callum_serious: Squall coming in, and I'm not joking. Everyone inside. Did someone tie up the boat?
@goto S04_E002_Storm

== S04_E002_Storm
@scene PARTYWEAR narrator_storm
The wind throws itself at the shutters for an hour. You count every minute.
Then, as suddenly as it came, it goes to bother somewhere else.
@scene PARTYWEAR terrace_night
Me_thinking: I tied that knot myself. I'm almost sure I tied it.
@choice S0402_Storm
- Me_serious: Run down to the pier alone.
    You are halfway there when you hear footsteps. Of course you aren't alone.
- Me_sad: Come with me?
    @affinity {$s04001_crew} 1
    {$s04001_crew}_serious: I've already got the torch.
@scene PARTYWEAR pier_night
Every boat in the harbour is bobbing safely in its place. Every boat but one.
Me_sad: She's gone. The storm took her.
{$s04001_crew}_suspicious: No. Look at the rope. It hasn't snapped.
@playSound Sfx_Sting
It has been untied, coiled neatly, and left on the post for you to find.
Far out on Gull Rock, in a cottage that has been empty for ten years, someone blows out a lamp.
