== S01_E002
@scene DAYWEAR hall_day
The first line shows.
@goto S01_E002_Nowhere
