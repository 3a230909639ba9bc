== S01_E001
@scene PARTYWEAR hall_night
Amy: Hello.
@affinity PLAYER 1
@quest romance
Amy: Once.
@quest romance
Amy: Twice.
Amy: Goodbye.
