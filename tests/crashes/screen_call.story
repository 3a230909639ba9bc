== S01_E001
@scene DAYWEAR hall_day
Amy: Hello.
Amytv: Can you see me?
@choice Call
- Yes
- No
Amy: Goodbye.
