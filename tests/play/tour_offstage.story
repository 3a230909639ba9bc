@scene PARTYWEAR library_night
@hwTime midnight
The clock in the hall strikes twelve.
@showtop amy theo marisol jun
Seven sealed envelopes lie on the library desk.
@hwDay 12 midnight
Priya_suspicious: One secret each. We match them all, or there's no hot water.
@goout all
The envelopes fan out under the lamp.
@showtop amy dorian priya theo marisol jun
The whole house turns to look at you.
@hideDayTime
Priya_suspicious: Well? Whose is it?
@choice Tour_Whose
- Me_sneaky: Mine, obviously.
    Priya_suspicious: Noted.
- Me_happy: Nobody's. It was the cat.
    Priya_suspicious: There is no cat.
