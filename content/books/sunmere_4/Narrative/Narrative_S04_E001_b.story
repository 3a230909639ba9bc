// Sunmere, episode 1, variant "_b": opens on a choice, to see whether more newcomers read on.
== S04_E001
@set $s04001_dived = false
@cutscene Intro
@scene DAYWEAR pier_day
You have been in Sunmere for nine seconds, and your suitcase is rolling towards the sea.
@choice S0401_Suitcase
- Me_excited: Dive after it!
    @set $s04001_dived = true
    @playSound Sfx_Splash
    The water is warm, clear and about knee deep.
    @affinity callum 1 show
    Callum_happy: Lovely form. I'd have given it a ten if you'd needed to swim.
- Me_surprised: Help! Luggage overboard!
    @playSound Sfx_Splash
    Callum_happy: Got it! It's swallowed a lot of water, but it's a fighter.
You fish out a soggy postcard. "Gone sailing. Mind my guesthouse for the summer. Love, Aunt Odile."
@goto FirstDay
