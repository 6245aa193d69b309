# Sourced by the set-up scripts: apt_get runs apt-get (through sudo when not
# root, never asking questions) and waits for the package manager's locks
# instead of failing, for ten minutes at most: automatic updates hold them
# for a while on many new machines. apt waits for the dpkg lock itself when
# given a timeout, but gives up at once on the package lists' lock, so a run
# refused for a lock is tried again until the time is up.
APT_LOCK_WAIT=600
APT_RETRY_PAUSE=2

apt_get() {
    sudo=""
    if [ "$(id -u)" != "0" ]; then sudo="sudo"; fi
    deadline=$(($(date +%s) + APT_LOCK_WAIT))
    errors=$(mktemp)
    while :; do
        status=0
        $sudo env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        if [ "$status" = 0 ]; then
            rm -f "$errors"
            return 0
        fi
        if ! grep -q "Could not get lock" "$errors" || [ "$(date +%s)" -ge "$deadline" ]; then
            rm -f "$errors"
            return 1
        fi
        echo "apt-get: another program holds the package manager's lock; trying again" >&2
        sleep "$APT_RETRY_PAUSE"
    done
}
