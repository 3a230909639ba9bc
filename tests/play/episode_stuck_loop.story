== S01_E002
@scene DAYWEAR hall_day
The first line shows.
@goto S01_E002_Ping
== S01_E002_Ping
@playSound Sfx_Knock
@goto S01_E002_Pong
== S01_E002_Pong
@goto S01_E002_Ping
