# Where bug reports go, written here alone: --help and the manual page are
# made with it, and the package's control and copyright files and the README
# name the same address (tests/scripts/cli_test.sh holds them to it).
set(SHUNTCALC_BUG_ADDRESS "shuntcalc@localhost")
