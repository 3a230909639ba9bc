@scene DAYWEAR hall_day
One.
@scene DAYWEAR kitchen_night
Two.
@scene DAYWEAR hall_day
Three.
