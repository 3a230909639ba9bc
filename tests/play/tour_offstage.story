@scene PARTYWEAR library_night
@hwDay 2 evening
@hwTime midnight
@showtop amy theo marisol jun
Seven sealed envelopes lie on the library desk.
Priya_suspicious: One secret each. We match them all, or there's no hot water.
@goout all
@showtop amy dorian priya theo marisol jun
The whole house turns to look at you.
@hideDayTime
Priya_suspicious: Well? Whose is it?
