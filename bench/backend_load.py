#!/usr/bin/env python3
"""Starts a tidemates-server on a free loopback port and runs the costly requests of a hostile caller against it,
one case at a time, while another player reads a small node of their own every 50 ms on a new connection. Prints, for
each case, the longest that player waited and how the caller was answered. Talks only to 127.0.0.x and stops by itself.

    bench/backend_load.py [--server build/bin/tidemates-server] [CASE...]

The cases are mask, commit, deep, storage and slow; "play" times the game's own requests instead.
"""

import argparse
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


class Server:
    def __init__(self, binary, data):
        self.process = subprocess.Popen([binary, "--data", data, "--port", "0"], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1])

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def request(port, method, path, body=None, token=None, timeout=60):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    data = body if isinstance(body, (bytes, str)) or body is None else json.dumps(body)
    connection.request(method, path, body=data, headers=headers)
    response = connection.getresponse()
    text = response.read()
    connection.close()
    return response.status, text


def sign_up(port):
    status, text = request(port, "POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp", {})
    session = json.loads(text)
    return session["localId"], session["idToken"]


class Reader:
    """Another player, reading a small node of their own every 50 ms, each time on a new connection."""

    def __init__(self, port, user, token):
        self.port, self.user, self.token = port, user, token
        self.waits = []
        self.failures = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while not self.stopping.is_set():
            start = time.monotonic()
            try:
                status, _ = request(self.port, "GET", f"/{self.user}/small.json", token=self.token, timeout=30)
                if status != 200:
                    self.failures += 1
            except OSError:
                self.failures += 1
            self.waits.append(time.monotonic() - start)
            self.stopping.wait(0.05)

    def stop(self):
        self.stopping.set()
        self.thread.join()
        return max(self.waits), len(self.waits), self.failures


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
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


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


CASES = {"play": case_play, "mask": case_mask, "commit": case_commit, "deep": case_deep, "storage": case_storage, "slow": case_slow}


def main():
    parser = argparse.ArgumentParser()
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--server", default=str(root / "build/bin/tidemates-server"))
    parser.add_argument("cases", nargs="*", default=[name for name in CASES if name != "play"])
    options = parser.parse_args()
    for name in options.cases:
        data = tempfile.mkdtemp()
        server = Server(options.server, data)
        try:
            reader_user, reader_token = sign_up(server.port)
            request(server.port, "PUT", f"/{reader_user}/small.json", {"gems": 25}, reader_token)
            user, token = sign_up(server.port)
            print(f"{name}:", flush=True)
            reader = Reader(server.port, reader_user, reader_token)
            time.sleep(0.5)
            if name == "storage":
                CASES[name](server.port, user, token, data)
            else:
                CASES[name](server.port, user, token)
            time.sleep(0.5)
            longest, reads, failures = reader.stop()
            print(f"  the other player waited at most {longest:.2f} s over {reads} reads ({failures} failed)",
                  flush=True)
        finally:
            server.stop()
            shutil.rmtree(data)


if __name__ == "__main__":
    sys.exit(main())
