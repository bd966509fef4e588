# Where an installed tree keeps each part. Every component's libraries, screen module and helper
# programs live in a folder of their own, lib/optdesk/COMPONENT/, found by the hosts in bin/
# relative to themselves (hosts/common/src/host_files.cpp) and by each other through $ORIGIN.
set(OPTDESK_INSTALL_BINDIR bin)
set(OPTDESK_INSTALL_LIBDIR lib/optdesk)
set(OPTDESK_INSTALL_DATADIR share/optdesk)
file(RELATIVE_PATH OPTDESK_LIBDIR_FROM_BINDIR /${OPTDESK_INSTALL_BINDIR} /${OPTDESK_INSTALL_LIBDIR})
