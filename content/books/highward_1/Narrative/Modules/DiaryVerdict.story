// The House asks whom the player suspects and leaves the cast key in $global_suspect.
== DiaryVerdict
SNText: <b>THE HOUSE</b>|For the viewers at home, {$playername}: who is the Magpie?
@choice Highward_Suspect
- Me_suspicious: Dorian. He lies for a living.
    @set $global_suspect = "dorian"
- Me_suspicious: Marisol. It's all an act.
    @set $global_suspect = "marisol"
- Me_suspicious: Jun. Too quiet by half.
    @set $global_suspect = "jun"
- Me_suspicious: Amy. Nobody is that nice.
    @set $global_suspect = "amy"
SNText: <b>THE HOUSE</b>|{name($global_suspect)}. How interesting. My face gives nothing away, as I haven't one.
