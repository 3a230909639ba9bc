== S01_E001
@scene DAYWEAR hall_day
Amy: Hello.
@quest romance
Amy: Ready?
@choice Walk
- Left
- Right
Amy: Goodbye.
