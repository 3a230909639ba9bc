# Plays SCRIPT with DRIVER in FOLDER, which is emptied first; relative screenshots land there too.
# A line "# options: ..." in the script gives the driver further options.

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(STRINGS ${SCRIPT} options REGEX "^# options:" LIMIT_COUNT 1)
string(REPLACE "# options:" "" options "${options}")
separate_arguments(options UNIX_COMMAND "${options}")
execute_process(COMMAND ${DRIVER} --data data ${options} ${SCRIPT} WORKING_DIRECTORY ${FOLDER} COMMAND_ERROR_IS_FATAL ANY)
