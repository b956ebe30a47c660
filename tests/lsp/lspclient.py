"""A small JSON-RPC client of a language server on stdio, for the tests and
the benchmark: framing, requests with their answers, notifications kept
as they come."""
import json
import os
import select
import subprocess
import time


class Client:
    def __init__(self, command, cwd=None, env=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, env=env)
        self.next_id = 1
        self.buffer = b""
        self.notifications = []

    # ------------------------------------------------------------ frames
    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode()
        self.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def _frame(self):
        end = self.buffer.find(b"\r\n\r\n")
        if end < 0:
            return None
        length = None
        for line in self.buffer[:end].split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        if length is None or len(self.buffer) < end + 4 + length:
            return None
        body = self.buffer[end + 4:end + 4 + length]
        self.buffer = self.buffer[end + 4 + length:]
        return json.loads(body)

    def receive(self, timeout=10.0):
        """The next message, or None when none came in time or the server ended."""
        deadline = time.monotonic() + timeout
        while True:
            message = self._frame()
            if message is not None:
                return message
            left = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.proc.stdout.fileno(), 1 << 16)
            if not chunk:
                return None
            self.buffer += chunk

    # ------------------------------------------------------------ messages
    def notify(self, method, params=None):
        self.send({"jsonrpc": "2.0", "method": method, "params": params or {}})

    def request_async(self, method, params=None):
        rid = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params or {}})
        return rid

    def wait_response(self, rid, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            m = self.receive(deadline - time.monotonic())
            if m is None:
                break
            if "method" not in m and m.get("id") == rid:
                return m
            self.notifications.append(m)
        raise TimeoutError("no answer to request %s" % rid)

    def request(self, method, params=None, timeout=10.0):
        return self.wait_response(self.request_async(method, params), timeout)

    def wait_diagnostics(self, uri, timeout=10.0):
        """The next diagnostics published for `uri` (kept ones first)."""
        deadline = time.monotonic() + timeout
        while True:
            for i, m in enumerate(self.notifications):
                if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri:
                    del self.notifications[i]
                    return m["params"]["diagnostics"]
            left = deadline - time.monotonic()
            m = self.receive(left) if left > 0 else None
            if m is None:
                raise TimeoutError("no diagnostics for %s" % uri)
            self.notifications.append(m)

    # ------------------------------------------------------------ lifecycle
    def initialize(self, root, options=None, capabilities=None):
        params = {"processId": os.getpid(), "rootUri": uri_of(root),
                  "capabilities": capabilities or {}}
        if options is not None:
            params["initializationOptions"] = options
        answer = self.request("initialize", params)
        self.notify("initialized")
        return answer

    def open(self, path, text=None, version=1):
        if text is None:
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri_of(path), "languageId": "z80", "version": version, "text": text}})

    def change(self, path, text, version):
        self.notify("textDocument/didChange", {"textDocument": {"uri": uri_of(path), "version": version},
                                               "contentChanges": [{"text": text}]})

    def shutdown(self, timeout=10.0):
        self.request("shutdown")
        self.notify("exit")
        return self.proc.wait(timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def uri_of(path):
    from urllib.parse import quote
    return "file://" + quote(os.path.abspath(path))


def at(path, line, character):
    return {"textDocument": {"uri": uri_of(path)}, "position": {"line": line, "character": character}}
