// Sunmere, episode 1: Low Tide. The rest of it is in Modules/FirstDay.story, shared with the variant "_b".
== S04_E001
@set $s04001_dived = false
@cutscene Intro
@scene DAYWEAR pier_day
The postcard said: "Gone sailing. Mind my guesthouse for the summer. Key under the crab. Love, Aunt Odile."
Two trains and a ferry later, here you are. Sunmere smells of salt, lemons and hot rope.
Your suitcase, which has wheels and ideas of its own, sets off down the pier.
@playSound Sfx_Splash
Callum_excited: Nobody panic! Trained professional!
He surfaces a moment later, holding your luggage in the approved rescue position.
Callum_happy: It's going to live. It's swallowed a lot of water, but it's a fighter.
@goto FirstDay
