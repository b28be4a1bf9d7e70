#!/usr/bin/env python3
"""A LAN match under a flood of junk datagrams: does it survive?

Each run plays a LAN match between two copies of the headless game on this machine over
loopback (both at real speed, --pace 1, as two players' machines run), and once both are in
the match floods the host's port for 15 seconds with junk datagrams (random bytes; a quarter
of them open with the session's magic and version, so they get past the first test) at a
rate between 50,000 and 300,000 a second. The match survives when, some ten seconds after
the flood, both copies are still in it: neither has lost its peer (each looks after 1,000
frames of the match, 25 seconds, and plays on for 600 more, so that neither has left when
the other looks). A measurement, not a test; bounded (each run stops itself within a few
minutes):

    python3 bench/lan_flood.py build/varnelia-headless [RUNS]

For each run it prints the rate, the datagrams sent, the share of all arriving UDP datagrams
the kernel dropped for want of room in a receive buffer (the machine's own count, so other
programs' drops are counted in too), and whether the match survived.
"""
import multiprocessing
import os
import random
import socket
import struct
import subprocess
import sys
import tempfile
import time

FLOOD_S = 15
RATES = [50_000, 100_000, 150_000, 200_000, 250_000, 300_000, 300_000, 200_000, 100_000, 300_000]
WORKERS = 3

ROAD_TO_LAN_MENU = """until g_token == 1 max 1200
until g_titleIntro == 0 max 300
until g_fading == 0 max 100
click 400 354
until g_token == 400 max 100
until g_fading == 0 max 100
"""
HOST = ROAD_TO_LAN_MENU + """click 400 262
until g_token == 401 max 100
until g_fading == 0 max 100
until g_lanPlayerCount == 2 max 4000
frames 2
click 400 481
until g_token == 3 max 200
until g_fading == 0 max 100
frames 5
click 300 35
until g_token == 10 max 8000
until g_fading == 0 max 100
developer on
press 112
print g_token
frames 1000
print g_lanPeerLost
print g_lanPlayerCount
print g_token
frames 600
"""
CLIENT = ROAD_TO_LAN_MENU + """click 400 340
until g_token == 402 max 100
until g_fading == 0 max 100
until g_hostCount == 1 max 4000
click 630 351
until g_lanConnected == 1 max 1000
until g_token == 3 max 4000
until g_fading == 0 max 100
frames 20
click 300 35
until g_token == -10 max 8000
until g_fading == 0 max 100
frames 1000
print g_lanPeerLost
print g_token
frames 600
"""


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def udp_receive_buffer_errors():
    with open("/proc/net/snmp") as f:
        rows = [line.split() for line in f if line.startswith("Udp:")]
    names, values = rows[0], rows[1]
    return int(values[names.index("RcvbufErrors")]), int(values[names.index("InDatagrams")])


def flood(port, rate, seconds, seed, sent):
    """Sends `rate` junk datagrams a second to the port, a millisecond's worth at a time."""
    rnd = random.Random(seed)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    junk = []
    for k in range(256):
        body = bytes(rnd.getrandbits(8) for _ in range(rnd.randint(1, 120)))
        if k % 4 == 0:  # the magic and the version: past the reader's first test
            body = struct.pack("<IB", 0x4C4E5256, 1) + body
        junk.append(body)
    per_ms = rate / 1000.0
    start = time.monotonic()
    count = 0
    while True:
        now = time.monotonic() - start
        if now >= seconds:
            break
        due = int(now * 1000 * per_ms) - count
        for _ in range(max(0, min(due, 2000))):
            try:
                s.sendto(junk[count & 255], ("127.0.0.1", port))
            except OSError:
                pass
            count += 1
        if due <= 0:
            time.sleep(0.0005)
    with sent.get_lock():
        sent.value += count


def run_copy(headless, script, port, saves):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", VARNELIA_LAN_PORT=str(port),
               VARNELIA_LAN_LOOPBACK_ONLY="1")
    path = os.path.join(saves, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    return subprocess.Popen([headless, "--pace", "1", "--saves", saves, "--script", path], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def one_run(headless, rate, seed):
    port = free_port()
    with tempfile.TemporaryDirectory() as hs, tempfile.TemporaryDirectory() as cs:
        host = run_copy(headless, HOST, port, hs)
        client = run_copy(headless, CLIENT, port, cs)
        deadline = time.monotonic() + 180
        host_lines = []
        # The flood starts once the host says it is in the match.
        for line in host.stdout:
            host_lines.append(line.strip())
            if line.strip() == "g_token=10" or time.monotonic() > deadline:
                break
        survived = False
        sent = multiprocessing.Value("l", 0)
        dropped = arrived = 0
        if host_lines and host_lines[-1] == "g_token=10":
            errors0, in0 = udp_receive_buffer_errors()
            workers = [multiprocessing.Process(target=flood, args=(port, rate / WORKERS, FLOOD_S, seed * 10 + w, sent))
                       for w in range(WORKERS)]
            for w in workers:
                w.start()
            for w in workers:
                w.join()
            errors1, in1 = udp_receive_buffer_errors()
            dropped, arrived = errors1 - errors0, (in1 - in0) + (errors1 - errors0)
        try:
            rest, _ = host.communicate(timeout=120)
            host_lines += rest.splitlines()
            client_out, _ = client.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            host.kill()
            client.kill()
            client_out = ""
        client_lines = client_out.splitlines()
        survived = ("g_lanPeerLost=0" in host_lines and "g_lanPlayerCount=2" in host_lines and
                    "g_lanPeerLost=0" in client_lines and "g_token=-10" in client_lines)
        share = 100.0 * dropped / arrived if arrived else 0.0
        return survived, sent.value, share, host_lines[-3:], client_lines[-2:]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: lan_flood.py PATH_TO_VARNELIA_HEADLESS [RUNS]")
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else len(RATES)
    survived = 0
    for i in range(runs):
        rate = RATES[i % len(RATES)]
        ok, sent, share, host_tail, client_tail = one_run(sys.argv[1], rate, i + 1)
        survived += ok
        print(f"run {i + 1}: {rate:,} a second, {sent:,} sent in {FLOOD_S} s, "
              f"{share:.0f}% of arriving UDP datagrams dropped by the kernel: "
              f"{'survived' if ok else 'ENDED'}  (host {' '.join(host_tail)}; client {' '.join(client_tail)})",
              flush=True)
    print(f"{survived} of {runs} matches survived their flood")


if __name__ == "__main__":
    main()
