@scene DAYWEAR hall_day
A {$s01001_pet}, {traitAffinity("amy")} hearts and {$s01001_player_couple_trait}.
