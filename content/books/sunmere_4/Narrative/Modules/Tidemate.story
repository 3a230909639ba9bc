// Moments in which the player's tidemate ($s04001_crew) speaks in a voice of their own.
== TidemateConfides
@if $s04001_crew == "isla"
    Isla_sad: I was one heat from the world tour, and I froze. Just sat there and watched my wave go by.
    Isla: Today's the first time since then I've wanted to win something for somebody else.
@elif $s04001_crew == "mateo"
    Mateo_sad: In the city I cooked for three hundred a night and never saw one of them take a bite.
    Mateo_embarrassed: Today I burned the onions, watching you paint a boat. I never burn the onions.
@elif $s04001_crew == "nia"
    Nia_embarrassed: I rehearse conversations. I had seventeen ready for you, with diagrams.
    Nia: I haven't needed any. It's a very unusual result. I'd like to repeat it.
@elif $s04001_crew == "yuki"
    Yuki_sad: I always leave while it's still perfect. That way it stays perfect, see?
    Yuki_embarrassed: I missed the ferry again this morning. I was standing right next to it.
@elif $s04001_crew == "rafi"
    Rafi_sad: I don't finish songs. While they're unfinished they could still be wonderful.
    Rafi_embarrassed: I wrote an ending today. It just turned up, about when you did.
@else
    Callum_serious: If I keep people laughing, they don't notice I'm counting heads. I'm always counting.
    Callum_embarrassed: With you I lose count. It's very unprofessional.

== TidemateSails
@if $s04001_crew == "isla"
    Isla_excited: There's a swell building behind us. That's my wave. I'm not missing this one. LEAN!
@elif $s04001_crew == "mateo"
    Mateo_excited: Smell that? Thyme. The wind's coming off the hill. Turn now!
@elif $s04001_crew == "nia"
    Nia_excited: See where the water glows? That's the current. Get on it and hold tight!
@elif $s04001_crew == "yuki"
    Yuki_excited: I've shot this bay from every side. There's a gap in those rocks. Trust me!
@elif $s04001_crew == "rafi"
    Rafi_excited: The rigging's a little flat. Tighter... tighter... there! Hear her sing!
@else
    Callum_excited: There's a rip here I spend all day shouting about. Let's go and ride it!
