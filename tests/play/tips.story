== S01_E001
@scene DAYWEAR hall_day
@FTUE 4
@FTUE 3
Amy: Hello.
@FTUE 3
Amy: Goodbye.
