# Sourced by the Windows tests.
# windows_path PATH: the Unix path as a program under Wine names it (Wine shows the Unix root as
# drive Z:).
windows_path() {
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}
