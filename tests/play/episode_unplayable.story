== S01_E001
@scene DAYWEAR hall_day
The first episode, once more.
