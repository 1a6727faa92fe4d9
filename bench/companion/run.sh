#!/usr/bin/env bash
# Loopback HTTP benchmark of the companion server, with nginx (one worker, same bytes) as the floor.
# Usage: bench/companion/run.sh [path/to/companion_bench_server]   (DURATION=10s by default)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
server_bin=${1:-$repo/build/bench/companion/companion_bench_server}
duration=${DURATION:-10s}
companion_port=48220
nginx_port=48221
work=$(mktemp -d)
server_pid=""
nginx_pid=""

cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
  [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
  for _ in $(seq 50); do
    curl -sf -o /dev/null "$1" && return 0
    sleep 0.1
  done
  echo "nothing answered at $1" >&2
  tail -n 5 "$work"/*.log >&2 2>/dev/null || true
  exit 1
}

"$server_bin" "$companion_port" >"$work/companion.log" 2>&1 &
server_pid=$!
wait_for "http://127.0.0.1:$companion_port/api/status"
curl -s "http://127.0.0.1:$companion_port/api/status" >"$work/status.json"
# nginx's worker may run as another user (nobody when started as root).
chmod a+rx "$work"
chmod a+r "$work/status.json"

mkdir -p "$work/nginx"
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  server_tokens off;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /api/status {
      default_type application/json;
      add_header Access-Control-Allow-Origin "*";
      add_header Access-Control-Allow-Methods "GET, POST, OPTIONS";
      add_header Access-Control-Allow-Headers "Content-Type, Authorization, *";
      alias $work/status.json;
    }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work/nginx" -e "$work/nginx-error.log" &
nginx_pid=$!
wait_for "http://127.0.0.1:$nginx_port/api/status"
cmp -s <(curl -s "http://127.0.0.1:$nginx_port/api/status") "$work/status.json" || {
  echo "nginx does not serve the same body" >&2
  exit 1
}

# A 1 MB agent batch of add_node commands.
node -e '
  const commands = [];
  let size = 2;
  for (let i = 0; size < 1_000_000; i += 1) {
    const c = { action: "add_node", id: `n${i}`, title: `Node ${i}`, text: "benchmark payload", x: i, y: i };
    size += JSON.stringify(c).length + 1;
    commands.push(c);
  }
  process.stdout.write(JSON.stringify({ commands }));
' >"$work/batch.json"

# Prints "<requests/s> <p99 ms> <non-2xx count>" from wrk --latency output.
measure() {
  local out
  out=$(wrk --latency "$@")
  echo "$out" >>"$work/wrk.log"
  local rps p99 bad
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/, "", v); v=v/1000} else if (v ~ /ms$/) {sub(/ms$/, "", v)} else if (v ~ /s$/) {sub(/s$/, "", v); v=v*1000}; print v}' <<<"$out")
  bad=$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")
  echo "$rps $p99 ${bad:-0}"
}

printf '%-38s %12s %10s %8s\n' "run ($duration each)" "requests/s" "p99 ms" "non-2xx"
report() { printf '%-38s %12s %10s %8s\n' "$1" $2; }

companion_1=$(measure -t1 -c1 -d"$duration" "http://127.0.0.1:$companion_port/api/status")
nginx_1=$(measure -t1 -c1 -d"$duration" "http://127.0.0.1:$nginx_port/api/status")
companion_8=$(measure -t2 -c8 -d"$duration" "http://127.0.0.1:$companion_port/api/status")
nginx_8=$(measure -t2 -c8 -d"$duration" "http://127.0.0.1:$nginx_port/api/status")
post_1mb=$(KORVO_BENCH_BODY="$work/batch.json" measure -t1 -c1 -d"$duration" -s "$repo/bench/companion/post_body.lua" \
  "http://127.0.0.1:$companion_port/api/agent/command")

report "companion GET /api/status, 1 conn" "$companion_1"
report "nginx floor GET /api/status, 1 conn" "$nginx_1"
report "companion GET /api/status, 8 conns" "$companion_8"
report "nginx floor GET /api/status, 8 conns" "$nginx_8"
report "companion POST 1 MB batch, 1 conn" "$post_1mb"

ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {printf "%.2f", a / b}'; }
echo "companion / nginx throughput: 1 conn $(ratio "$companion_1" "$nginx_1"), 8 conns $(ratio "$companion_8" "$nginx_8")"
read -r rps p99 _ <<<"$companion_1"
if awk -v r="$rps" -v p="$p99" 'BEGIN {exit !(r >= 15000 && p < 2)}'; then
  echo "goal met: >= 15000 requests/s with p99 < 2 ms on one connection"
else
  echo "goal missed: >= 15000 requests/s with p99 < 2 ms on one connection"
fi
