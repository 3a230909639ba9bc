@scene DAYWEAR hall_day
The doors open.
@quest romance
@choice Gift
- A tiara @pay A
- A rose @pay E
    @set $rose = true
- Nothing
@scene PARTYWEAR kitchen_night
Amy_happy: Hello
@affinity amy 2
@choice Toast
- To us
- To me
@if $rose
    Amy: Thank you for the rose. That makes {traitAffinity("amy")}.
