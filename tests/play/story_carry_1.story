@scene DAYWEAR hall_day
Amy: Hello
@set $s01001_pet = "swan"
@affinity amy 2
@coupleNoView player amy
Goodbye
