#!/bin/sh
# Runs a command under its own X server: with_xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
# Xvfb picks a free display itself and reports it (-displayfd), so tests started at the same
# moment never race for one as xvfb-run -a does. Exits with the command's code, or 90 when
# the server did not start.
set -u
screen="$1"
shift
tmp=$(mktemp -d) || exit 90
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/log" &
server=$!
display=""
i=0
while [ $i -lt 200 ]; do
    display=$(cat "$tmp/display" 2>/dev/null)
    case "$display" in
    *[0-9]) break ;;
    esac
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
    i=$((i + 1))
done
case "$display" in
*[0-9]) ;;
*)
    echo "with_xvfb.sh: Xvfb did not start:" >&2
    cat "$tmp/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$tmp"
    exit 90
    ;;
esac
DISPLAY=":$display" "$@"
code=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$tmp"
exit $code
