#!/usr/bin/env python3
"""Starts a tidemates-server on a free loopback port and runs the costly requests of a hostile caller against it,
one case at a time, while another player, on 127.0.0.200, reads a small node of their own every 50 ms on a new
connection. Prints, for each case, the longest that player waited, the server's largest resident memory, and how the
caller was answered. Talks only to 127.0.0.x, loads the server for at most 30 s a case, and stops by itself.

    bench/backend_load.py [--server build/bin/tidemates-server] [CASE...]

The cases are mask, commit, deep, storage, slow, framing, crowd, headers, signups, bodies, unread, documents,
downloads, accounts and protocol; "play" times the game's own requests instead. Beside them, the cases of a caller
with many accounts, each with an honest player of its own on 127.0.0.201 who reads and writes a small node, pings and
reports its median and longest wait and any request left unanswered: "readers60" and "readers120" (60 accounts from
3 addresses and 120 from 6, idle for --idle seconds and then each reading its own 4 MiB node again and again on a
connection of its own, while new players sign up from fresh addresses), "hog" (one user reading its own 16 MiB node
on 8 connections) and "flood" (120 writers from 40 addresses sending 4 MB writes back to back). Then the cases of an
honest player at a game's pace on 127.0.0.201 (a save of its node on its tag every 3 s, a read of it every second, of
its inbox every 2 s): "newcomers" (20 sign-ups kept under way, each from a fresh address), "burst" (240 accounts from
12 addresses, 24 of them with a 15 MiB node, all reading at once after --idle seconds), "writes" (48 writers of 4 MB
from 12 addresses), "mix" (all of it at once, the write-ahead log's peak, and a kill -9 two thirds of the way through,
after which what was acknowledged is read back) and "regressions" (one account's commits of 10,000 fields from 16
addresses, then 150 writes of 4 MiB at once from 40). None of these are among the default cases:
`bench/backend_load.py readers60 readers120 hog flood newcomers burst writes mix regressions`.
"""

import argparse
import collections
import itertools
import http.client
import json
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

DOCUMENTS = "/v1/projects/tidemates/databases/(default)/documents"
ROOT = "projects/tidemates/databases/(default)/documents"


PLAYER = "127.0.0.200"
HONEST = "127.0.0.201"


class Server:
    def __init__(self, binary, data, content):
        self.binary, self.data, self.content = binary, data, content
        self.process = subprocess.Popen([binary, "--data", data, "--port", "0", "--content", content],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1])
        self.peak = 0
        self.log_peak = 0  # Of the database's write-ahead log, and of the database and log together.
        self.files_peak = 0
        self.watching = threading.Event()
        self.watcher = threading.Thread(target=self.watch)
        self.watcher.start()

    def resident(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) * 1024
        return 0

    def watch(self):
        while not self.watching.wait(0.05):
            try:
                self.peak = max(self.peak, self.resident())
            except OSError:
                return
            files = {}
            for entry in os.scandir(self.data):
                try:
                    files[entry.name] = entry.stat().st_size
                except OSError:  # Gone meanwhile, as the shared memory of the log is.
                    pass
            self.log_peak = max(self.log_peak, files.get("backend.sqlite-wal", 0))
            self.files_peak = max(self.files_peak, sum(files.values()))

    def kill(self):
        """Ends the process at once, as a crash would, and starts it again on the same files."""
        self.watching.set()
        self.watcher.join()
        self.process.kill()
        self.process.wait(10)
        peaks = self.peak, self.log_peak, self.files_peak
        self.__init__(self.binary, self.data, self.content)
        self.peak, self.log_peak, self.files_peak = peaks

    def stop(self):
        self.watching.set()
        self.watcher.join()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)


def request(port, method, path, body=None, token=None, timeout=60, source="127.0.0.1", headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout, source_address=(source, 0))
    headers = dict(headers or {}, **{"Content-Type": "application/json"})
    if token:
        headers["Authorization"] = "Bearer " + token
    data = body if isinstance(body, (bytes, str)) or body is None else json.dumps(body)
    connection.request(method, path, body=data, headers=headers)
    response = connection.getresponse()
    text = response.read()
    connection.close()
    return response.status, text


SIGN_UP = "/identitytoolkit.googleapis.com/v1/accounts:signUp"
REFRESH = "/securetoken.googleapis.com/v1/token"


def sign_up(port, source="127.0.0.1"):
    status, text = request(port, "POST", SIGN_UP, {}, source=source)
    session = json.loads(text)
    return session["localId"], session["idToken"]


class Reader:
    """Another player, reading a small node of their own every 50 ms, each time on a new connection."""

    def __init__(self, port, user, token):
        self.port, self.user, self.token = port, user, token
        self.waits = []
        self.failures = 0
        self.failure = ""
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while not self.stopping.is_set():
            start = time.monotonic()
            try:
                status, _ = request(self.port, "GET", f"/{self.user}/small.json", token=self.token, timeout=30,
                                    source=PLAYER)
                if status != 200:
                    self.failures += 1
                    self.failure = f"status {status}"
            except OSError as error:
                self.failures += 1
                self.failure = repr(error)
            self.waits.append(time.monotonic() - start)
            self.stopping.wait(0.05)

    def stop(self):
        self.stopping.set()
        self.thread.join()
        return max(self.waits), len(self.waits), self.failures, self.failure


def timed(name, call):
    start = time.monotonic()
    status, text = call()
    reason = ""
    if status >= 400:
        reason = json.loads(text).get("error", {}).get("message", "")
    print(f"    {name}: {status} after {time.monotonic() - start:.2f} s {reason}", flush=True)
    return status


def masked(user, fields, paths):
    return {"update": {"name": f"{ROOT}/users/{user}", "fields": fields}, "updateMask": {"fieldPaths": paths}}


def commit(port, token, writes):
    return request(port, "POST", DOCUMENTS + ":commit", {"writes": writes}, token)


def case_mask(port, user, token):
    fields = {f"f{n}": {"integerValue": str(n)} for n in range(10_000)}
    timed("10,000 fields, the last named 200,000 times", lambda: commit(port, token, [masked(user, fields, ["f9999"] * 200_000)]))
    timed("the same, 400,000 times", lambda: commit(port, token, [masked(user, fields, ["f9999"] * 400_000)]))
    timed("10,000 fields, each named once", lambda: commit(port, token, [masked(user, fields, list(fields))]))


def case_commit(port, user, token):
    large = {f"f{n}": {"stringValue": "x" * 100} for n in range(6_500)}
    timed("a document of 1 MB", lambda: commit(port, token, [masked(user, large, list(large))]))
    writes = [masked(user, {"n": {"integerValue": str(n)}}, [f"f{n}"]) for n in range(500)]
    timed(f"500 masked writes to it, a body of {len(json.dumps({'writes': writes})) // 1000} kB",
          lambda: commit(port, token, writes))


def deep(values, depth):
    return {f"g{n % 2}/v{n}/" + "/".join(f"k{level}" for level in range(depth - 2)): n for n in range(values)}


def case_deep(port, user, token):
    timed("10,000 values 30 levels deep", lambda: request(port, "PATCH", f"/{user}.json", deep(10_000, 30), token))
    body = json.dumps(deep(1_900, 29))

    def repeat(node):
        for _ in range(3):
            timed("1,900 values 30 levels deep, made anew on each of four connections at once",
                  lambda: request(port, "PATCH", f"/{user}/{node}.json", body, token))
            timed("and removed", lambda: request(port, "DELETE", f"/{user}/{node}.json", None, token))

    threads = [threading.Thread(target=repeat, args=(f"t{n}",)) for n in range(4)]
    together(threads)


def case_storage(port, user, token, data):
    keys = "/" + "a" * 700 + "/" + "b" * 700
    node = [list(range(2_000)) for _ in range(25)]
    for write in range(3):
        timed("50,000 values under two keys of 700 bytes",
              lambda: request(port, "PUT", f"/{user}/big{write}{keys}.json", node, token))
    status, stored = 200, 0
    while status == 200 and stored < 40:
        status = timed(f"write {stored + 1} of 2,000 values under them",
                       lambda: request(port, "PUT", f"/{user}/{stored}{keys}.json", list(range(2_000)), token))
        stored += 1
    size = sum(f.stat().st_size for f in pathlib.Path(data).iterdir())
    print(f"    the database and its journal: {size / 1e6:.0f} MB", flush=True)
    timed("removing the user's node", lambda: request(port, "DELETE", f"/{user}.json", None, token))
    status, stored = 200, 0
    while status == 200 and stored < 40:
        status = timed(f"write {stored + 1} of 50,000 short values",
                       lambda: request(port, "PUT", f"/{user}/s{stored}.json", node, token))
        stored += 1
    timed("removing the user's node", lambda: request(port, "DELETE", f"/{user}.json", None, token))
    size = sum(f.stat().st_size for f in pathlib.Path(data).iterdir())
    print(f"    the database and its journal: {size / 1e6:.0f} MB", flush=True)


def case_slow(port, user, token, seconds=30):
    clients = []
    for n in range(512):
        client = socket.socket()
        client.bind((f"127.0.0.{n % 8 + 2}", 0))
        client.connect(("127.0.0.1", port))
        clients.append(client)
    head = b"GET /ping HTTP/1.1\r\nHost: local\r\n\r\n"
    start, sent = time.monotonic(), 0
    while time.monotonic() - start < seconds:
        for client in clients:
            try:
                client.send(head[sent % len(head):][:1])
            except OSError:
                pass
        sent += 1
        time.sleep(3)
    open_ones = 0
    for client in clients:
        client.setblocking(False)
        try:
            open_ones += client.recv(1) != b""
        except BlockingIOError:
            open_ones += 1
        except OSError:
            pass
        client.close()
    print(f"    512 connections from eight addresses sending a byte every 3 s for {seconds} s; "
          f"{open_ones} still open at the end", flush=True)


def together(threads):
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def connect(port, source, window=0):
    client = socket.socket()
    if window:
        client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, window)
    client.bind((source, 0))
    client.connect(("127.0.0.1", port))
    return client


def answered(clients):
    """How many of the clients have an answer waiting, and how many the server has closed."""
    statuses, closed = {}, 0
    for client in clients:
        client.setblocking(False)
        try:
            head = client.recv(12)
            if head:
                statuses[head[9:12].decode()] = statuses.get(head[9:12].decode(), 0) + 1
            else:
                closed += 1
        except BlockingIOError:
            pass
        except OSError:
            closed += 1
        client.close()
    return statuses, closed


def dribble(clients, seconds, every=2.0):
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        for client in clients:
            try:
                client.send(b"x")
            except OSError:
                pass
        time.sleep(every)


def case_framing(port, user, token, seconds=20):
    heads = [b"PUT /ping HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 100000\r\n\r\n",
             b"PUT /ping HTTP/1.1\r\nHost: a\nContent-Length: 100000\r\n\r\n",
             b"PUT /ping HTTP/1.1\r\nHost: a\r\nContent-Length: %31%30%30%30%30%30\r\n\r\n"]
    clients = []
    for n in range(512):
        client = connect(port, f"127.0.0.{n % 9 + 2}")
        client.send(heads[n % 3])
        clients.append(client)
    dribble(clients, seconds)
    statuses, closed = answered(clients)
    print(f"    512 connections from nine addresses, a third each behind Expect, a bare LF and a percent-encoded "
          f"length, then a byte every 2 s for {seconds} s: answers {statuses}, {closed} closed", flush=True)


def case_crowd(port, user, token, seconds=20):
    clients = []
    for n in range(300 * 64):
        try:
            client = connect(port, f"127.0.{n // 64 // 250 + 1}.{n // 64 % 250 + 2}")
            client.send(b"GET /ping HTTP/1.1\r\nHost: a\r\nX-Pad: " + b"p" * 8_000)
            clients.append(client)
        except OSError:
            pass
    print(f"    {len(clients)} connections from 300 addresses, each with 8 kB of a head", flush=True)
    dribble(clients, seconds, every=3.0)
    statuses, closed = answered(clients)
    print(f"    after {seconds} s of a byte every 3 s: {closed} closed", flush=True)


def costly(port, user, token, node, seconds, source="127.0.0.1", headers=None, query=""):
    """Writes 1,900 values 30 levels deep and removes them, again and again."""
    body = json.dumps(deep(1_900, 29))
    done = 0
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        request(port, "PATCH", f"/{user}/{node}.json{query}", body, token, source=source, headers=headers)
        request(port, "DELETE", f"/{user}/{node}.json{query}", None, token, source=source, headers=headers)
        done += 1
    return done


def case_headers(port, user, token, seconds=12):
    for count in (16, 40):
        threads = [threading.Thread(target=costly, args=(port, user, None, f"h{n}", seconds),
                                    kwargs={"headers": {"Authorization": f"x{n}"}, "query": f"?auth={token}",
                                            "source": f"127.0.0.{n % 9 + 2}"})
                   for n in range(count)]
        together(threads)
        print(f"    one token on {count} connections with {count} header texts, each writing 1,900 deep values "
              f"and removing them for {seconds} s", flush=True)


def case_signups(port, user, token, seconds=15):
    status, text = request(port, "POST", SIGN_UP, {}, source=PLAYER)
    refresh = json.loads(text)["refreshToken"]
    stopping = threading.Event()
    waits = []

    def refresher():
        while not stopping.is_set():
            start = time.monotonic()
            request(port, "POST", REFRESH, f"grant_type=refresh_token&refresh_token={refresh}", source=PLAYER)
            waits.append(time.monotonic() - start)
            stopping.wait(0.05)

    large = json.dumps({"pad": "x" * (4_000_000)})

    def flood(n):
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            request(port, "POST", SIGN_UP, large, source=f"127.0.0.{n + 2}")

    honest = threading.Thread(target=refresher)
    honest.start()
    threads = [threading.Thread(target=flood, args=(n,)) for n in range(16)]
    together(threads)
    stopping.set()
    honest.join()
    print(f"    16 addresses sending sign-ups of 4 MB for {seconds} s: an honest token refresh waited at most "
          f"{max(waits):.2f} s over {len(waits)}", flush=True)
    made = []

    def make(n):
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            try:
                status, _ = request(port, "POST", SIGN_UP, {}, source="127.0.0.77")
            except OSError:  # The client's own ports from the one address, all waiting to be reused.
                time.sleep(0.1)
                continue
            made.append(status == 200)

    threads = [threading.Thread(target=make, args=(n,)) for n in range(16)]
    together(threads)
    print(f"    one address asking for accounts on 16 connections for {seconds} s: {sum(made)} made, "
          f"{len(made) - sum(made)} refused", flush=True)


def case_bodies(port, user, token):
    body = json.dumps("x" * (4 * 1024 * 1024 - 100))
    statuses = []

    def write(n):
        try:
            status, _ = request(port, "PUT", f"/{user}/b{n}.json", body, token, source=f"127.0.0.{n % 8 + 2}")
        except (OSError, http.client.HTTPException):
            status = 0
        statuses.append(status)

    threads = [threading.Thread(target=write, args=(n,)) for n in range(250)]
    together(threads)
    print(f"    250 writes of 4 MiB at once: {dict(sorted(collections.Counter(statuses).items()))}", flush=True)


def case_unread(port, user, token, seconds=15, server=None):
    part = json.dumps("x" * 1_960_000)
    for n in range(8):
        request(port, "PUT", f"/{user}/big/p{n}.json", part, token)
    clients = []
    for n in range(128):
        client = connect(port, f"127.0.0.{n % 2 + 2}", window=4096)
        client.send(f"GET /{user}/big.json HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer {token}\r\n\r\n".encode())
        clients.append(client)
    time.sleep(seconds)
    statuses, closed = answered(clients)
    time.sleep(3)
    print(f"    128 connections that never read a 15.7 MB answer, for {seconds} s: {closed} closed by the server; "
          f"{server.resident() / 1e6:.0f} MB resident 3 s after they left", flush=True)


def case_documents(port, user, token, data, seconds=12):
    fields = {"fullname": {"stringValue": "x"}, "pad": {"stringValue": "x" * 1_000_000}}
    statuses = []
    start = time.monotonic()
    for event in itertools.count():
        if time.monotonic() - start > seconds:
            break
        write = {"update": {"name": f"{ROOT}/ENVS/prod/EVENTS/e{event}/USERS/{user}", "fields": fields}}
        status, _ = commit(port, token, [write])
        statuses.append(status)
    size = sum(f.stat().st_size for f in pathlib.Path(data).iterdir())
    print(f"    entrant documents of 1 MB under new event names for {seconds} s: "
          f"{dict(collections.Counter(statuses))}; the database and its journal {size / 1e6:.0f} MB", flush=True)


def case_downloads(port, user, token, seconds=20):
    clients = []
    for n in range(600):
        client = connect(port, f"127.0.0.{n % 10 + 2}", window=8192)
        client.send(b"GET /storage/content/ASSETS_V912/1.0.0/Android/game/highward_1 HTTP/1.1\r\nHost: a\r\n\r\n")
        clients.append(client)
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        for client in clients:
            client.setblocking(False)
            try:
                client.recv(4096)
            except OSError:
                pass
        time.sleep(1)
    for client in clients:
        client.close()
    print(f"    600 downloads of a 51 MB file from ten addresses, each read 4 kB a second for {seconds} s", flush=True)


def case_accounts(port, user, token, seconds=15):
    tokens = []

    def make(n):
        start = time.monotonic()
        while time.monotonic() - start < 3:
            status, text = request(port, "POST", SIGN_UP, {}, source=f"127.0.0.{n % 9 + 2}")
            if status == 200:
                tokens.append((json.loads(text)["localId"], json.loads(text)["idToken"], f"127.0.0.{n % 9 + 2}"))

    threads = [threading.Thread(target=make, args=(n,)) for n in range(36)]
    together(threads)
    accounts = tokens[:200]
    threads = [threading.Thread(target=costly, args=(port, owner, secret, "c", seconds), kwargs={"source": source})
               for owner, secret, source in accounts]
    together(threads)
    print(f"    {len(tokens)} accounts made from nine addresses in 3 s; {len(accounts)} of them each writing 1,900 "
          f"deep values and removing them for {seconds} s", flush=True)


def case_protocol(port, user, token):
    request(port, "PUT", f"/{user}/scores.json", {"a": {"n": 3}, "b": {"n": 1}, "c": {"n": 2}}, token)
    client = connect(port, "127.0.0.2")
    body = b'{"x":1}'
    client.send(f"PUT /{user}/x.json HTTP/1.1\r\nHost: a\r\nAuthorization: Bearer {token}\r\n"
                f"Content-Length: {len(body)}\r\n\r\n".encode() + body)
    client.shutdown(socket.SHUT_WR)
    client.settimeout(5)
    try:
        half = client.recv(12)[9:12].decode() or "closed"
    except OSError:
        half = "no answer"
    client.close()
    client = connect(port, "127.0.0.2")
    client.settimeout(5)
    second = "no answer"
    for _ in range(2):
        client.send(b"GET /ping HTTP/1.0\r\nConnection: keep-alive\r\n\r\n")
        try:
            second = client.recv(4096)[:12].decode() or "closed"
        except OSError:
            second = "no answer"
    client.close()
    print(f"    a half-closed request: {half}; the second request on an HTTP/1.0 keep-alive: {second}", flush=True)
    for query in ['orderBy=bogus', 'orderBy="n"&limitToFirst=2', 'shallow=1', 'format=export']:
        status, text = request(port, "GET", f"/{user}/scores.json?{query}", None, token)
        print(f"    {query}: {status} {text[:80].decode()}", flush=True)



def case_play(port, user, token):
    """The game's own requests, each timed: a whole save uploaded and read back, changes, a tagged transaction."""
    save = {"progress": {"timestamp": 1, "version": 3, "summary": "x" * 200},
            "status": {"gems": 25, "lastbook": "highward_1"},
            "vars": {f"{season:02}{episode:03}": {f"var_{n}": n for n in range(60)}
                     for season in range(1, 6) for episode in range(1, 20)},
            "prefs": {f"quest_{n}": {"count": n, "tier": 1} for n in range(190)}}
    times = {"upload the whole save": [], "read it whole": [], "change three paths": [], "a tagged read and write": []}

    def run(name, call):
        start = time.monotonic()
        status, text = call()
        assert status < 300, (name, status, text[:200])
        times[name].append(time.monotonic() - start)
        return text

    print(f"    a save of {len(json.dumps(save)) // 1000} kB", flush=True)
    for n in range(20):
        run("upload the whole save", lambda: request(port, "PUT", f"/{user}.json", save, token))
        run("read it whole", lambda: request(port, "GET", f"/{user}.json", None, token))
        for _ in range(5):
            run("change three paths", lambda: request(port, "PATCH", f"/{user}.json",
                                                      {"progress/timestamp": n, "status/gems": n, "prefs/quest_1/count": n},
                                                      token))

        def tagged():
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            connection.request("GET", f"/{user}/status.json",
                               headers={"Authorization": "Bearer " + token, "X-Firebase-ETag": "true"})
            response = connection.getresponse()
            value = json.loads(response.read())
            value["gems"] += 1
            connection.request("PUT", f"/{user}/status.json", body=json.dumps(value),
                               headers={"Authorization": "Bearer " + token, "if-match": response.getheader("ETag")})
            written = connection.getresponse()
            body = written.read()
            connection.close()
            return written.status, body

        run("a tagged read and write", tagged)
    for name, taken in times.items():
        taken.sort()
        print(f"    {name}: median {taken[len(taken) // 2] * 1000:.1f} ms, worst {taken[-1] * 1000:.1f} ms", flush=True)


class Player:
    """An honest player on an address of their own: pings, reads and writes a small node of their own in turn, a
    request every `every` seconds, each on a new connection, and keeps how long each took and which went unanswered."""

    def __init__(self, port, user, token, every):
        self.port, self.user, self.token, self.every = port, user, token, every
        self.waits = []
        self.failures = collections.Counter()
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        calls = [("GET", "/ping", None), ("GET", f"/{self.user}/small.json", None),
                 ("PUT", f"/{self.user}/small.json", {"gems": 25})]
        for n in itertools.count():
            if self.stopping.is_set():
                return
            method, path, body = calls[n % len(calls)]
            start = time.monotonic()
            try:
                status, _ = request(self.port, method, path, body, token=self.token, timeout=30, source=HONEST)
                if status >= 300:
                    self.failures[f"{method} {path.split('/')[-1]}: {status}"] += 1
            except OSError as error:
                self.failures[f"{method} {path.split('/')[-1]}: {type(error).__name__}"] += 1
            self.waits.append((time.monotonic() - start, method))
            self.stopping.wait(max(0.0, self.every - (time.monotonic() - start)))

    def stop(self):
        self.stopping.set()
        self.thread.join()
        waits = sorted(wait for wait, _ in self.waits)
        worst = {method: max(wait for wait, each in self.waits if each == method) for _, method in self.waits}
        return (f"the honest player waited {waits[len(waits) // 2] * 1000:.0f} ms at the median and "
                f"{waits[-1]:.2f} s at most over {len(waits)} requests (at most {worst.get('GET', 0):.2f} s for a "
                f"read or ping, {worst.get('PUT', 0):.2f} s for a write); unanswered or refused: "
                f"{dict(self.failures) or 'none'}")


def big_node(parts, values, size):
    """Parts of a node of `parts` x `values` strings of `size` bytes, each part a write of its own."""
    return [{f"q{q}": {f"v{v}": "x" * size for v in range(values // 5)} for q in range(5)} for _ in range(parts)]


def accounts_from(port, count, addresses, first=2):
    """`count` accounts made from `addresses` addresses, 127.0.9.first and on, within each address's allowance."""
    made = []
    for n in range(count):
        source = f"127.0.9.{first + n % addresses}"
        user, secret = sign_up(port, source)
        made.append((user, secret, source))
    return made


def keep_reading(port, user, token, source, path, until, waits):
    connection = None
    while time.monotonic() < until:
        start = time.monotonic()
        try:
            connection = connection or http.client.HTTPConnection("127.0.0.1", port, timeout=60,
                                                                   source_address=(source, 0))
            connection.request("GET", path, headers={"Authorization": "Bearer " + token})
            response = connection.getresponse()
            response.read()
            waits.append((time.monotonic() - start, response.status))
        except (OSError, http.client.HTTPException):
            connection = None
    if connection:
        connection.close()


def crowd_of_readers(port, count, addresses, pace, idle, seconds=30):
    crowd = accounts_from(port, count, addresses)
    parts = big_node(3, 1_800, 800)
    for user, secret, source in crowd:
        for n, part in enumerate(parts):
            status, text = request(port, "PUT", f"/{user}/big/p{n}.json", part, secret, source=source)
            assert status == 200, text[:200]
    print(f"    {count} accounts from {addresses} addresses, each with a node of "
          f"{len(json.dumps(parts)) / 2**20:.1f} MiB; idle for {idle} s", flush=True)
    time.sleep(idle)
    player = Player(port, *sign_up(port, HONEST), every=1 / pace)
    until = time.monotonic() + seconds
    waits = []
    threads = [threading.Thread(target=keep_reading, args=(port, user, secret, source, f"/{user}/big.json", until,
                                                           waits))
               for user, secret, source in crowd]
    for thread in threads:
        thread.start()
    signups = []
    for n in range(5):
        time.sleep(seconds / 6)
        start = time.monotonic()
        try:
            status, _ = request(port, "POST", SIGN_UP, {}, source=f"127.0.8.{n + 2}", timeout=30)
        except OSError:
            status = "no answer"
        signups.append((time.monotonic() - start, status))
    for thread in threads:
        thread.join()
    reads = sorted(wait for wait, status in waits if status == 200)
    print(f"    the crowd read {len(reads)} times in {seconds} s, each read {reads[len(reads) // 2]:.2f} s at the "
          f"median; {len(waits) - len(reads)} refused", flush=True)
    print(f"    new players' sign-ups from fresh addresses: "
          f"{', '.join(f'{wait:.2f} s ({status})' for wait, status in signups)}", flush=True)
    print(f"    at {pace} requests a second, {player.stop()}", flush=True)


def case_readers60(port, user, token, idle=30):
    crowd_of_readers(port, 60, 3, 4, idle)


def case_readers120(port, user, token, idle=30):
    crowd_of_readers(port, 120, 6, 20, idle)


def case_hog(port, user, token, seconds=30):
    for n, part in enumerate(big_node(4, 5_000, 780)):
        status, text = request(port, "PUT", f"/{user}/big/p{n}.json", part, token)
        assert status == 200, text[:200]
    player = Player(port, *sign_up(port, HONEST), every=0.05)
    until = time.monotonic() + seconds
    waits = []
    together([threading.Thread(target=keep_reading, args=(port, user, token, "127.0.0.2", f"/{user}/big.json", until,
                                                          waits))
              for _ in range(8)])
    reads = sorted(wait for wait, status in waits if status == 200)
    print(f"    one user reading their own node of 16 MiB on 8 connections for {seconds} s: {len(reads)} reads, "
          f"each waited for and sent in {reads[len(reads) // 2]:.2f} s at the median; "
          f"{len(waits) - len(reads)} refused", flush=True)
    print(f"    at 20 requests a second, {player.stop()}", flush=True)


def case_flood(port, user, token, seconds=30):
    writers = accounts_from(port, 120, 40)
    player = Player(port, *sign_up(port, HONEST), every=0.05)
    body = json.dumps("x" * 4_000_000)
    outcomes = collections.Counter()

    def write(owner, secret, source):
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            try:
                status, _ = request(port, "PUT", f"/{owner}/w.json", body, secret, source=source, timeout=30)
                outcomes[status] += 1
            except (OSError, http.client.HTTPException):
                outcomes["cut off"] += 1

    together([threading.Thread(target=write, args=writer) for writer in writers])
    print(f"    120 writers from 40 addresses sending 4 MB writes back to back for {seconds} s: "
          f"{dict(outcomes)}", flush=True)
    print(f"    at 20 requests a second, {player.stop()}", flush=True)


class GamePlayer:
    """An honest player at a game's pace, on an address of its own: a save of its node of about 20 kB on the tag that
    it last had every 3 s, a read of its node every second and of its inbox every 2 s, each on a new connection; and,
    when asked, a new player's sign-up from a fresh address. Keeps how long each waited and what was refused."""

    def __init__(self, port, source=HONEST):
        self.port, self.source = port, source
        self.user, self.token = sign_up(port, source)
        self.save = {"progress": {"timestamp": 0, "summary": "x" * 200},
                     "vars": {f"e{episode:03}": {f"var_{n}": n for n in range(40)} for episode in range(40)}}
        status, text, tag = self.call("PUT", f"/{self.user}.json", self.save, {"X-Firebase-ETag": "true"})
        assert status == 200, text[:200]
        self.tag = tag
        self.saved = 0  # The timestamp of the last save acknowledged.
        self.waits = []
        self.began, self.longest = time.monotonic(), (0, 0)  # The longest wait, and when it began.
        self.failures = collections.Counter()
        self.stopping = threading.Event()
        self.threads = [threading.Thread(target=self.every, args=(period, action))
                        for period, action in ((3, self.write), (1, self.read), (2, self.inbox))]
        for thread in self.threads:
            thread.start()

    def call(self, method, path, body=None, headers=None, source=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30,
                                                source_address=(source or self.source, 0))
        headers = dict(headers or {}, **{"Content-Type": "application/json"})
        if self.token and not path.startswith("/identitytoolkit"):
            headers["Authorization"] = "Bearer " + self.token
        connection.request(method, path, body=None if body is None else json.dumps(body), headers=headers)
        response = connection.getresponse()
        text = response.read()
        tag = response.getheader("ETag")
        connection.close()
        return response.status, text, tag

    def timed(self, kind, call):
        start = time.monotonic()
        try:
            status, text, tag = call()
            if status >= 300:
                self.failures[f"{kind}: {status}"] += 1
        except (OSError, http.client.HTTPException) as error:
            status, text, tag = 0, b"", None
            self.failures[f"{kind}: {type(error).__name__}"] += 1
        self.waits.append((time.monotonic() - start, kind))
        self.longest = max(self.longest, (self.waits[-1][0], start - self.began))
        return status, text, tag

    def write(self):
        self.save["progress"]["timestamp"] += 1
        status, _, tag = self.timed("save", lambda: self.call("PUT", f"/{self.user}.json?print=silent", self.save,
                                                              {"if-match": self.tag}))
        if status < 300:
            self.tag, self.saved = tag, self.save["progress"]["timestamp"]

    def read(self):
        self.timed("read", lambda: self.call("GET", f"/{self.user}.json"))

    def inbox(self):
        self.timed("inbox", lambda: self.call("GET", f"/inbox/{self.user}.json"))

    def every(self, period, action):
        while not self.stopping.is_set():
            start = time.monotonic()
            action()
            self.stopping.wait(max(0.0, period - (time.monotonic() - start)))

    def sign_ups(self, count, seconds, first=2):
        """`count` new players signing up from fresh addresses, one every `seconds`."""
        for n in range(count):
            if self.stopping.wait(seconds):
                return
            self.timed("sign-up", lambda: self.call("POST", SIGN_UP, {}, source=f"127.0.8.{first + n}"))

    def stop(self):
        self.stopping.set()
        for thread in self.threads:
            thread.join()
        waits = sorted(wait for wait, _ in self.waits)
        worst = {kind: max(wait for wait, each in self.waits if each == kind) for _, kind in self.waits}
        return (f"the honest player waited {waits[len(waits) // 2] * 1000:.0f} ms at the median and "
                f"{waits[-1]:.2f} s at most ({self.longest[1]:.0f} s in) over {len(waits)} requests ("
                + ", ".join(f"{kind} {wait:.2f} s" for kind, wait in sorted(worst.items()))
                + f"); unanswered or refused: {dict(self.failures) or 'none'}")


def fresh(n):
    """The nth of addresses that nothing else uses: 127.20.0.2 and on."""
    return f"127.{20 + n // 62_500}.{n // 250 % 250}.{n % 250 + 2}"


def case_newcomers(port, user, token, seconds=25):
    player = GamePlayer(port)
    numbers = itertools.count()
    outcomes = collections.Counter()
    until = time.monotonic() + seconds

    def crowd():
        while time.monotonic() < until:
            try:
                status, _ = request(port, "POST", SIGN_UP, {}, source=fresh(next(numbers)), timeout=30)
                outcomes[status] += 1
            except (OSError, http.client.HTTPException):
                outcomes["cut off"] += 1

    threads = [threading.Thread(target=crowd) for _ in range(20)]
    signing = threading.Thread(target=player.sign_ups, args=(5, seconds / 6))
    together(threads + [signing])
    print(f"    one caller keeping 20 sign-ups under way for {seconds} s, each from a fresh address: "
          f"{dict(outcomes)}", flush=True)
    print(f"    at a game's pace, {player.stop()}", flush=True)


def holders(port, count, addresses, first=2):
    """`count` accounts from `addresses` addresses, 127.0.9.first and on, each with a small node of its own."""
    crowd = accounts_from(port, count, addresses, first)
    for owner, secret, source in crowd:
        request(port, "PUT", f"/{owner}/small.json", {"gems": 25}, secret, source=source)
    return crowd


def store_big(port, crowd, mib):
    """A node of about `mib` MiB for each of the crowd, written in parts of 4 MB at most."""
    values = 4_000
    parts = big_node(max(1, round(mib * 2**20 / (values * 800))), values * 5 // 5, 780)
    for owner, secret, source in crowd:
        for n, part in enumerate(parts):
            status, text = request(port, "PUT", f"/{owner}/big/p{n}.json", part, secret, source=source)
            assert status == 200, text[:200]
    return len(json.dumps(parts)) / 2**20


def case_burst(port, user, token, idle=10, seconds=30, mib=15):
    crowd = holders(port, 240, 12)
    large = [account for n, account in enumerate(crowd) if n < 24]  # Two of each address.
    size = store_big(port, large, mib)
    print(f"    240 accounts from 12 addresses, two of each address with a node of {size:.1f} MiB; idle for {idle} s",
          flush=True)
    time.sleep(idle)
    player = GamePlayer(port)
    time.sleep(2)
    until = time.monotonic() + seconds
    waits = []
    together([threading.Thread(target=keep_reading, args=(port, owner, secret, source, f"/{owner}.json", until, waits))
              for owner, secret, source in crowd])
    reads = sorted(wait for wait, status in waits if status == 200)
    print(f"    all of them reading their own node again and again for {seconds} s: {len(reads)} reads, "
          f"{len(waits) - len(reads)} refused", flush=True)
    print(f"    at a game's pace, {player.stop()}", flush=True)


def write_again(port, owner, secret, source, path, body, until, outcomes):
    while time.monotonic() < until:
        try:
            status, _ = request(port, "PUT", path, body, secret, source=source, timeout=30)
            outcomes[status] += 1
        except (OSError, http.client.HTTPException):
            outcomes["cut off"] += 1


def case_writes(port, user, token, seconds=30):
    writers = accounts_from(port, 48, 12)
    player = GamePlayer(port)
    time.sleep(2)
    body = json.dumps("x" * 4_000_000)
    outcomes = collections.Counter()
    until = time.monotonic() + seconds
    together([threading.Thread(target=write_again, args=(port, owner, secret, source, f"/{owner}/w.json", body, until,
                                                         outcomes))
              for owner, secret, source in writers])
    print(f"    48 writers from 12 addresses sending 4 MB writes back to back for {seconds} s: {dict(outcomes)}",
          flush=True)
    print(f"    at a game's pace, {player.stop()}", flush=True)


def case_mix(port, user, token, idle=10, seconds=30, mib=16, server=None):
    """Everything at once from 240 accounts of 12 addresses, and a kill -9 two thirds of the way through."""
    crowd = holders(port, 240, 12)
    readers, writers, small, leaving = crowd[:12], crowd[12:36], crowd[36:228], crowd[228:]
    size = store_big(port, readers, mib)
    print(f"    240 accounts from 12 addresses: 12 reading nodes of {size:.1f} MiB, 24 writing 4 MB, 192 writing "
          f"small values and reading their inbox, 12 removing their nodes and then their accounts, and new players "
          f"signing up from fresh addresses; idle for {idle} s", flush=True)
    time.sleep(idle)
    player = GamePlayer(port)
    time.sleep(2)
    # The crowd stops soon after the kill, which comes two thirds of the way through.
    until = time.monotonic() + seconds * 2 / 3 + 0.5
    killed = threading.Event()
    waits, outcomes = [], collections.Counter()
    acknowledged, sent = {}, {}  # The value of each small node last acknowledged, and last sent.
    body = json.dumps("x" * 4_000_000)

    def keep_writing_small(owner, secret, source):
        for n in itertools.count(1):
            if time.monotonic() > until or killed.is_set():
                return
            path = f"/{owner}/c.json"
            sent[path] = n
            try:
                status, _ = request(port, "PUT", path, n, secret, source=source, timeout=30)
                if status == 200 and not killed.is_set():
                    acknowledged[path] = n
                request(port, "GET", f"/inbox/{owner}.json", None, secret, source=source, timeout=30)
            except (OSError, http.client.HTTPException):
                pass

    def leave(owner, secret, source):
        time.sleep(seconds / 4)
        for call in (lambda: request(port, "DELETE", f"/{owner}.json", None, secret, source=source),
                     lambda: request(port, "POST", "/identitytoolkit.googleapis.com/v1/accounts:delete",
                                     {"idToken": secret}, source=source)):
            try:
                outcomes[f"leave {call()[0]}"] += 1
            except (OSError, http.client.HTTPException):
                outcomes["leave cut off"] += 1

    numbers = itertools.count()

    def newcomers():
        while time.monotonic() < until and not killed.is_set():
            try:
                outcomes[f"sign-up {request(port, 'POST', SIGN_UP, {}, source=fresh(next(numbers)))[0]}"] += 1
            except (OSError, http.client.HTTPException):
                outcomes["sign-up cut off"] += 1

    threads = ([threading.Thread(target=keep_reading, args=(port, owner, secret, source, f"/{owner}.json", until,
                                                            waits)) for owner, secret, source in readers]
               + [threading.Thread(target=write_again, args=(port, owner, secret, source, f"/{owner}/w.json", body,
                                                             until, outcomes)) for owner, secret, source in writers]
               + [threading.Thread(target=keep_writing_small, args=account) for account in small]
               + [threading.Thread(target=leave, args=account) for account in leaving]
               + [threading.Thread(target=newcomers) for _ in range(4)])
    for thread in threads:
        thread.start()
    time.sleep(seconds * 2 / 3)
    report = player.stop()
    saved = player.saved
    killed.set()
    server.kill()
    for thread in threads:
        thread.join()
    lost = 0
    for path, value in acknowledged.items():
        owner = path.split("/")[1]
        secret = next(secret for each, secret, _ in small if each == owner)
        status, text = request(server.port, "GET", path, None, secret)
        if status != 200 or json.loads(text) not in (value, sent[path]):
            lost += 1
    status, text = request(server.port, "GET", f"/{player.user}/progress/timestamp.json", None, player.token)
    reads = sorted(wait for wait, status in waits if status == 200)
    print(f"    for {seconds * 2 / 3:.0f} s: {len(reads)} large reads ({len(waits) - len(reads)} refused), "
          f"{dict(outcomes)}", flush=True)
    print(f"    the log at most {server.log_peak / 1e6:.0f} MB, the database and log {server.files_peak / 1e6:.0f} MB",
          flush=True)
    print(f"    killed with -9 and started again: of {len(acknowledged)} small writes acknowledged last, {lost} lost; "
          f"the honest player's last save acknowledged {saved}, read back {text.decode()}", flush=True)
    print(f"    at a game's pace, {report}", flush=True)


def case_regressions(port, user, token, seconds=12):
    player = GamePlayer(port)
    time.sleep(2)
    fields = {f"f{n}": {"integerValue": str(n)} for n in range(10_000)}
    heavy = json.dumps({"writes": [masked(user, fields, list(fields))]})
    outcomes = collections.Counter()
    until = time.monotonic() + seconds

    def commits(n):
        while time.monotonic() < until:
            try:
                status, _ = request(port, "POST", f"{DOCUMENTS}:commit?auth={token}", heavy,
                                    headers={"Authorization": f"x{n}"}, source=f"127.0.11.{n + 2}")
                outcomes[f"commit {status}"] += 1
            except (OSError, http.client.HTTPException):
                outcomes["commit cut off"] += 1

    together([threading.Thread(target=commits, args=(n,)) for n in range(16)])
    writers = accounts_from(port, 40, 40, first=50)
    body = json.dumps("x" * (4 * 1024 * 1024 - 100))

    def whole(n):
        owner, secret, source = writers[n % 40]
        try:
            outcomes[f"4 MiB {request(port, 'PUT', f'/{owner}/b.json', body, secret, source=source)[0]}"] += 1
        except (OSError, http.client.HTTPException):
            outcomes["4 MiB cut off"] += 1

    together([threading.Thread(target=whole, args=(n,)) for n in range(150)])
    time.sleep(2)
    print(f"    one account's commits of 10,000 fields from 16 addresses, each with a header text of its own, for "
          f"{seconds} s; then 150 writes of 4 MiB at once from 40 addresses: {dict(outcomes)}", flush=True)
    print(f"    at a game's pace, {player.stop()}", flush=True)


EXTRA_CASES = {"readers60": case_readers60, "readers120": case_readers120, "hog": case_hog, "flood": case_flood,
               "newcomers": case_newcomers, "burst": case_burst, "writes": case_writes, "mix": case_mix,
               "regressions": case_regressions}


CASES = {"play": case_play, "mask": case_mask, "commit": case_commit, "deep": case_deep, "storage": case_storage,
         "slow": case_slow, "framing": case_framing, "crowd": case_crowd, "headers": case_headers,
         "signups": case_signups, "bodies": case_bodies, "unread": case_unread, "documents": case_documents,
         "downloads": case_downloads, "accounts": case_accounts, "protocol": case_protocol, **EXTRA_CASES}


def main():
    parser = argparse.ArgumentParser()
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--server", default=str(root / "build/bin/tidemates-server"))
    parser.add_argument("--content", default=str(root / "build/share/tidemates/server"))
    parser.add_argument("--idle", type=int, default=30, help="how long the crowd of readers idles before it reads")
    parser.add_argument("cases", nargs="*", default=[name for name in CASES if name != "play" and
                                                     name not in EXTRA_CASES])
    options = parser.parse_args()
    for name in options.cases:
        data = tempfile.mkdtemp()
        server = Server(options.server, data, options.content)
        try:
            reader_user, reader_token = sign_up(server.port, PLAYER)
            request(server.port, "PUT", f"/{reader_user}/small.json", {"gems": 25}, reader_token)
            user, token = sign_up(server.port)
            print(f"{name}:", flush=True)
            reader = Reader(server.port, reader_user, reader_token)
            time.sleep(0.5)
            if name in ("storage", "documents"):
                CASES[name](server.port, user, token, data)
            elif name == "unread":
                CASES[name](server.port, user, token, server=server)
            elif name.startswith("readers") or name == "burst":
                CASES[name](server.port, user, token, idle=options.idle)
            elif name == "mix":
                CASES[name](server.port, user, token, idle=options.idle, server=server)
                reader.port = server.port
            else:
                CASES[name](server.port, user, token)
            time.sleep(0.5)
            longest, reads, failures, failure = reader.stop()
            print(f"  the other player waited at most {longest:.2f} s over {reads} reads ({failures} failed"
                  f"{', the last with ' + failure if failure else ''}); "
                  f"the server held at most {server.peak / 1e6:.0f} MB", flush=True)
        finally:
            server.stop()
            shutil.rmtree(data)


if __name__ == "__main__":
    sys.exit(main())
