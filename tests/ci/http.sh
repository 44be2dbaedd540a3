# shellcheck shell=bash
# Sourced by tests/ci/repositories.sh, tests/ci/apt-in-toto.sh and
# tests/ci/readme.sh, which serve a release's repositories as its
# maintainer would.
#
# http_serve FOLDER SCRATCH: serves FOLDER over HTTP on the loopback, and
# sets server, the server's process, and url, where it serves.  The port
# is a free one of the kernel's choosing, which the server says once it
# listens; what it says, and its log of requests, are kept in SCRATCH as
# server.out and server.log.
http_serve() {
    local port=''
    python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$2/server.out" 2>"$2/server.log" &
    server=$!
    while [[ -z $port ]]; do
        kill -0 "$server" 2>/dev/null || {
            echo "python3's http.server did not start: $(cat "$2/server.log")" >&2
            exit 1
        }
        sleep 0.1
        port=$(sed -n 's|^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*|\1|p' "$2/server.out")
    done
    # shellcheck disable=SC2034 # the caller's
    url=http://127.0.0.1:$port
}
# http_stop: stops the server that http_serve started, if it did.
server=''
http_stop() {
    if [[ -n $server ]]; then
        kill "$server" || :
        wait "$server" || :
    fi
}
