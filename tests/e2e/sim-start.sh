#!/bin/sh
# Starts the simulated shell account and the test web site in the background.
#
#   tests/e2e/sim-start.sh STATE-DIR
#
# STATE-DIR/account is the account's home directory. Free ports are chosen and
# written to STATE-DIR/ports.env (SITE_PORT, HOST_PORT, SITE_URL); STATE-DIR/ports
# holds port lines for Ulvane's ports file (an exec: line and a tcp: line),
# STATE-DIR/homepage.htm a start page that links into the site.
# Log in as guest, password ulvane. tests/e2e/sim-stop.sh STATE-DIR stops both.
set -eu

[ $# -eq 1 ] || { echo "usage: $0 STATE-DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
state=$(cd "$1" && pwd)
mkdir -p "$state/account"
rm -f "$state/site.port" "$state/host.port"

python3 "$here/site.py" --port-file "$state/site.port" >"$state/site.log" 2>&1 &
echo $! >"$state/site.pid"
python3 "$here/host.py" --home "$state/account" --listen 0 --port-file "$state/host.port" \
    >"$state/host.log" 2>&1 &
echo $! >"$state/host.pid"

# Both write their port once they listen.
tries=0
while [ ! -s "$state/site.port" ] || [ ! -s "$state/host.port" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "$0: the site or the host did not start; see $state/*.log" >&2
        "$here/sim-stop.sh" "$state"
        exit 1
    fi
    sleep 0.1
done

site_port=$(cat "$state/site.port")
host_port=$(cat "$state/host.port")
cat >"$state/ports.env" <<END
SITE_PORT=$site_port
HOST_PORT=$host_port
SITE_URL=http://127.0.0.1:$site_port/
END
cat >"$state/ports" <<END
com2 exec:python3 $here/host.py --home $state/account
com3 tcp:127.0.0.1:$host_port
END
# A local image map beside the homepage: a picture, its NCSA map file and
# the local page its left half leads to (the right half goes to the site).
mkdir -p "$state/localmap"
python3 - "$here/site.py" "$state/localmap/map.gif" <<'END'
import runpy, sys
site = runpy.run_path(sys.argv[1])
with open(sys.argv[2], "wb") as f:
    f.write(site["gif_image"](120, 80))
END
cat >"$state/localmap/map.htm" <<END
<html>
<head><title>A Local Image Map</title></head>
<body>
<h1>A Local Image Map</h1>
<p>The left half opens a local page, the right half page two of the test site.</p>
<p><a href="nav.map"><img src="map.gif" ismap alt="local map"></a></p>
</body>
</html>
END
cat >"$state/localmap/nav.map" <<END
# map.gif is 120 by 80 pixels
rect left.htm 0,0 59,79
rect http://127.0.0.1:$site_port/page2.htm 60,0 119,79
END
cat >"$state/localmap/left.htm" <<END
<html>
<head><title>The Left Half</title></head>
<body><h1>The Left Half</h1><p>Found through the local map file.</p></body>
</html>
END
cat >"$state/homepage.htm" <<END
<html>
<head><title>Ulvane Demo</title></head>
<body>
<h1>Ulvane Demo</h1>
<p>Log in to the simulated shell account in the terminal window (login
<b>guest</b>, password <b>ulvane</b>), then follow a link.</p>
<ul>
<li><a href="http://127.0.0.1:$site_port/">The test site</a>
<li><a href="http://127.0.0.1:$site_port/page2.htm">Page two</a>
<li><a href="http://127.0.0.1:$site_port/media.htm">Sound and picture links</a>
<li><a href="http://127.0.0.1:$site_port/form.htm">A form</a>
<li><a href="http://127.0.0.1:$site_port/search.htm">A search form</a>
<li><a href="http://127.0.0.1:$site_port/map.htm">Image maps on the site</a>
<li><a href="file://$state/localmap/map.htm">A local image map</a>
</ul>
</body>
</html>
END
echo "site at http://127.0.0.1:$site_port/, host on 127.0.0.1:$host_port (login guest, password ulvane)"
