// The hidden book's one episode: a line, a choice and the end, with no art of its own.
== S99_E001
The sandbox is open.
@choice Trial
- It runs
    @set $s99001_runs = true
- It does not
@if $s99001_runs
    That was all.
@exit
