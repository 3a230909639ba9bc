// Sunmere, episode 3: The Lantern Regatta
== S04_E003
@set $s04003_lantern = "paper"
@set $s04003_helped = false
@set $s04003_stays = false
@set $s04003_rival = "isla"
// Read as the earlier episodes start them, for a tester who starts here.
@default $s04001_crew = "callum"
@default $s04001_wish = "home"
@default $s04002_boat = "Driftwood"
@default $s04002_sail = "striped"
@default $s04002_helper = "mateo"
@default $s04002_bell = false
@default $s04002_romance = false
@default $s04002_pell = "warned"
@scene DAYWEAR terrace_day
Regatta day. You have a crew, a boat's name, nine hours and no boat.
Mateo_serious: Eat. Nobody ever found anything on an empty stomach.
Isla_sad: I've been round the whole island on a paddleboard. Nothing. Not a splinter.
Rafi_sad: I've started a lament. It's going worryingly well.
Me_sad: She left me one thing to look after. I've had it two days.
{$s04001_crew}_serious: And in two days you've had this whole town pulling on one rope. Nobody's giving up. Least of all me.
Yuki_excited: Everyone, shush! I left a camera running for the lightning. Come and look at frame ninety.
@playSound Sfx_Camera
There is {$s04002_boat}, {$s04002_sail} sail and all, being towed out to sea just ahead of the squall.
At the oars of the other boat is a small, determined blur. It is wearing a yellow hat.
@choice S0403_Hat
- Me_angry: My own aunt stole my boat!
    @affinity isla 1 show
    Isla_surprised: In that wind, at seventy-one? I want to be her when I grow up.
- Me_thinking: She was getting it out of the storm.
    @affinity nia 1 show
    Nia_serious: That mooring faces the weather. It would have been firewood by morning.
- Me_sad: She's been here all along?
    @affinity mateo 1 show
    Mateo_embarrassed: I did wonder who was ordering one sardine supper to be left on a rock.
Callum_happy: Gull Rock, then. All aboard the rescue dinghy. Please don't need rescuing from it.
@openVilla day false openAnnex
@choice S0403_Search
- Boathouse:callum,isla
    @scene DAYWEAR boathouse_day
    Isla_excited: She's here! Dry as toast, and someone's redone all our knots.
    Callum_embarrassed: And left marks out of ten. I got a six.
    @affinity callum 1
- Caves:nia,rafi
    @scene DAYWEAR caves_day
    Rafi_surprised: Listen to that echo. Wait. Is that our bell?
    Nia_excited: There, in the still water! It's the safest spot on the coast. Your aunt knows her tides.
    @affinity rafi 1
- &Lighthouse:yuki @pay E
    @scene DAYWEAR lighthouse_day
    At the top of the stairs are a camp bed, a warm teapot and a telescope aimed at Driftwood House.
    Yuki_sad: Look, a logbook. "Day one. They've all come to help. I knew they would, if I got out of the way."
    Yuki_happy: She's been cheering you on the whole time. And from up here I can see the boat!
    @affinity yuki 2
There is no sign of Odile. But wedged under the tiller is another green bottle.
SNText: Nice patch. Wrong knot. Can't stop, I'm expecting someone.|Take a lantern from the crate.
@itemShop Lanterns
Five lanterns lie in the straw.
@if $s04003_lantern == "moon" or $s04003_lantern == "jellyfish"
    @exploji {$s04001_crew} STARSTRUCK show
    @affinity {$s04001_crew} 2
    {$s04001_crew}_excited: The {$s04003_lantern} lantern! They'll see us from the mainland.
@else
    {$s04001_crew}_happy: The {$s04003_lantern} lantern. Good. Now we only have to keep it alight.
Me_thinking: Everyone sails in their best. If I'm going to sink, I'll sink beautifully.
@closet PARTYWEAR
@quest changeclothes
@goto S04_E003_Entry

== S04_E003_Entry
@scene PARTYWEAR grill_day
Entries close at six. At two minutes to, you skid up to the table outside the grill.
Behind it, with a new clipboard, sits Mr Pell of the harbour company.
"Rule nineteen," he says. "The boat must be entered by a resident of Driftwood House. You are a visitor."
Yuki_angry: You've just made that up!
Nia_sad: He hasn't. It's between the rule about flares and the rule about goats.
Nia_serious: But it defines a resident. Anyone whom three locals will swear belongs here.
It goes very quiet. You have been here for fifty-one hours.
Mateo_serious: I swear it. {$playername} has a stool. The one that doesn't wobble.
Isla_serious: I swear it. I'll swear a lot more if you like.
Callum_serious: I swear it, and I'm not even going to do a joke.
@showtop rafi
Then Rafi stands, and Nia, and Yuki. Then both shopkeepers, who notice, and nearly sit down again.
@choice S0403_Sworn
- Me_sad: I'm not crying. It's the grill.
    @affinity mateo 1 show
    Mateo_sad: It's a very emotional grill.
- Me_happy: That's more than three, Mr Pell.
    @affinity nia 1 show
    Nia_happy: It's forty-four. Forty-five with the goat.
Mr Pell looks at the crowd for a long moment. Then he stamps the form, a little more gently than he needs to.
Yuki_embarrassed: I just swore I was a local, didn't I? On a legal document.
Rafi_happy: You did. I'm putting it in the chorus.
@goto S04_E003_Race

== S04_E003_Race
@scene PARTYWEAR pier_night
@showtop mateo nia yuki rafi
Thirty boats, thirty lanterns. On the quay, Mr Pell is already measuring things.
@if premiumOutfit("showstopper")
    Yuki_excited: All that {getPlayerDressColour()} among the lanterns! If you don't win the race, you've won the photograph.
@if $s04002_romance
    {$s04001_crew}_flirty: About last night. I'd like to discuss it at length, once we've saved your house.
@else
    {$s04001_crew}_happy: Ready, partner? Whatever happens, I wouldn't be in any other boat.
@choice S0403_Start
- Me_excited: Ring the bell and charge!
    @playSound Sfx_Chime
    You cross the line first, mostly because everyone else gets out of the way.
- Me_serious: Hang back and read the wind.
    The fleet tangles itself at the first buoy. You slide politely past.
@cutscene Regatta
@scene PARTYWEAR cove_night
Behind Gull Rock the wind drops. Three boats are ahead of you, and the lantern is guttering.
The sail hangs like washing. You cup your hands around the flame and feel it shrink.
Me_sad: If it goes out, that's the house gone.
{$s04001_crew}_serious: Then it doesn't go out. You mind the light. Let me think.
Under the arch the sea begins to glow, blue and green, wherever the hull touches it.
@call TidemateSails
{$s04002_boat} shivers, lifts her nose and flies. Third place. Second.
@playSound Sfx_Splash
Then the leading boat clips a rock. Its lantern hisses out, and a voice you know says a word you don't.
@if $s04001_crew == "isla"
    @set $s04003_rival = "callum"
{$s04003_rival}_outscreen: We're fine! Only our flame's gone. Go on, you'll win it!
@choice S0403_Rescue
- Me_serious: Turn back and share our flame.
    @set $s04003_helped = true
    You lean out over the black water until the two wicks touch. Boat after boat sails by.
    @affinity {$s04003_rival} 2 show
    {$s04003_rival}_sad: You had it WON, you ridiculous person. Thank you.
- Me_excited: Toss them the matches and race on.
    It is the throw of your life. A cheer goes up behind you, and a small light with it.
    @affinity {$s04001_crew} 1
    {$s04001_crew}_excited: Nothing ahead of us but harbour!
@goto S04_E003_Finish

== S04_E003_Finish
@scene PARTYWEAR beach_night
@playSound Sfx_Applause
@if $s04003_helped
    You finish twenty-ninth, ankle deep in water, lantern blazing. The cheer is louder than the winner's.
@else
    You finish first by the length of a bell, ankle deep in water, lantern blazing.
    @quest winsunmere
@if $s04002_pell == "invited"
    Mr Pell lets his tape measure snap shut. He buys two sardines, and hands you one without a word.
@else
    Mr Pell lets his tape measure snap shut, and goes to buy a sardine.
@if $s04002_helper == "mateo"
    Mateo_happy: My bar went round Gull Rock! I'm putting it on the menu.
@elif $s04002_helper == "callum"
    Callum_happy: The rope held. So I rang the rescue boat and said yes. Weekends only. I'd miss the goat.
@else
    Yuki_happy: I got the shot. It's going in the attic with the other forty. So is my rucksack.
Rafi_happy: I've finished a song. It's called "{$s04002_boat}". Somebody hold me.
He plays it standing on an upturned boat. It has a beginning, a middle and, to everyone's astonishment, an end.
Isla_sad: Nobody look at me. I've got sea in my face.
Nia_happy: Gerald came to watch. He's gone pink. I've never seen pink.
@quest solosong
@goout all
// Rafi asked the player's wish on the terrace, and Yuki heard the answer; the others know it from them.
@if $s04001_wish == "home" and $s04001_crew == "rafi"
    {$s04001_crew}: On your first day you told me you came here looking for a home. I've thought about it ever since.
@elif $s04001_wish == "home" and $s04001_crew == "yuki"
    {$s04001_crew}: On your first day you told Rafi you wanted a home. I thought that was the saddest wish there is. Not any more.
@elif $s04001_wish == "home"
    {$s04001_crew}: Rafi says you came here looking for a home.
@elif $s04001_wish == "love" and $s04001_crew == "rafi"
    {$s04001_crew}_embarrassed: You told me you came here to fall in love. I put it in a song. Sorry. Everyone's heard it.
@elif $s04001_wish == "love" and $s04001_crew == "yuki"
    {$s04001_crew}_embarrassed: You told Rafi you came here to fall in love. Now it's in one of his songs, and everyone's heard it.
@elif $s04001_wish == "love"
    {$s04001_crew}_embarrassed: Rafi says you came here to fall in love. He says it in a song, actually. Everyone's heard it.
@elif $s04001_crew == "yuki"
    {$s04001_crew}: You told me you came here for an adventure. I've had the best one of my life, and I never left town.
@elif $s04001_crew == "rafi"
    {$s04001_crew}: You told me you came here for an adventure. I've written you one. It has a boat in it, and a storm, and you.
@else
    {$s04001_crew}: Yuki says you came here for an adventure.
{$s04001_crew}_serious: So I have to ask. When the summer's over, what then?
@choice S0403_Stay
- Me_happy: I'm staying. I found it.
    @set $s04003_stays = true
    @affinity {$s04001_crew} 2
    {$s04001_crew}_excited: Say it again. I want to check it wasn't the sea.
- Me_flirty: Ask me again every evening.
    @affinity {$s04001_crew} 1
    {$s04001_crew}_flirty: Same time, same beach. I'm very persistent.
- Me_flirty: Let's float our lantern first.
    @set $s04003_stays = true
    You wade out together and set it on the water. One by one, the whole town does the same.
    @eyeploji {$s04001_crew} HEARTEYES
    @affinity {$s04001_crew} 2
    {$s04001_crew}_embarrassed: You're meant to make a wish. I couldn't think of anything I haven't got.
    Me_happy: Then I'd better stay, so it keeps being true.
@if $s04002_romance
    @quest romance
@scene PARTYWEAR pier_night
At the end of the pier stands a small figure in a yellow hat. She doesn't turn round.
"Well sailed, darling," says Aunt Odile. "I needed every lantern lit this year. I needed it bright."
Me_surprised: Bright for what?
@if $s04002_bell
    Me_thinking: The words on the bell. Keep the light, and I'll find my way back.
She points. Beyond the last lantern, a ship with patched red sails is feeling its way into the bay.
@playSound Sfx_Sting
// Yuki came in April: she knows the keeper's ship only from what the town says.
@if $s04001_crew == "yuki"
    Yuki_surprised: Patched red sails? {$playername}, isn't that the keeper's ship? The one they say was lost ten years ago?
@else
    {$s04001_crew}_surprised: That's the lighthouse keeper's ship. {$playername}, it was lost ten years ago.
"Yes," says Odile, straightening her hat. "He's late. Do we have a room?"
@if $s04003_stays
    Me_happy: We have every room. And I'm not going anywhere.
@else
    Me_thinking: For one more summer, at least, we do.
