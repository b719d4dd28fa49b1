#!/usr/bin/env python3
"""A small client for Orvel's automation channel.

Other programs of the same user drive a running Orvel through a local socket
that carries COM's own calls: objects are handles, members are called by dispid
or by name, and events arrive as pushed frames.

    from orvel_automation import Client
    with Client.connect() as orvel:
        app = orvel.active_object()
        doc = app.get("ActiveDocument")
        doc.call("SendCommand", "_SETVAR LTSCALE 3\\n")
        print(doc.call("GetVariable", "LTSCALE"))

The type library must be registered once: `orvel -RegServerPerUser`.
"""
import glob
import json
import os
import socket
import struct
import time

DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT = 1, 2, 4
VT_EMPTY, VT_I4, VT_R8, VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL, VT_UNKNOWN, VT_ARRAY = 0, 3, 5, 8, 9, 10, 11, 13, 0x2000
VT_I8 = 20
VT_R4, VT_DATE = 4, 7
# Reals stay reals: the channel's JSON writes a whole one as "1", which would read as an integer.
REAL_TYPES = (VT_R4, VT_R8, VT_DATE)
DISPID_NEWENUM = -4
CLSID_ACAD_APPLICATION = "{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"
DISP_E_PARAMNOTFOUND = 0x80020004


class AutomationError(Exception):
    def __init__(self, hr, what):
        super().__init__("%s failed: 0x%08X" % (what, hr))
        self.hr = hr


class Missing:
    """An optional argument left out."""


def to_value(value):
    if isinstance(value, dict) and "vt" in value:
        return value
    if value is None:
        return {"vt": VT_EMPTY}
    if value is Missing or isinstance(value, Missing):
        return {"vt": VT_ERROR, "v": DISP_E_PARAMNOTFOUND}
    if isinstance(value, bool):
        return {"vt": VT_BOOL, "v": value}
    if isinstance(value, int):
        # A number past 32 bits goes as a 64-bit one rather than cut to 32.
        if -2**31 <= value < 2**31:
            return {"vt": VT_I4, "v": value}
        return {"vt": VT_I8, "v": value}
    if isinstance(value, float):
        return {"vt": VT_R8, "v": value}
    if isinstance(value, str):
        return {"vt": VT_BSTR, "v": value}
    if isinstance(value, Object):
        return {"vt": VT_DISPATCH, "object": value.handle}
    if isinstance(value, (list, tuple)):
        # Names (layouts to plot, say) go as an array of texts, anything else as reals (points).
        if value and all(isinstance(v, str) for v in value):
            return {"vt": VT_ARRAY | VT_BSTR, "v": list(value)}
        return {"vt": VT_ARRAY | VT_R8, "v": [float(v) for v in value]}
    raise TypeError("no automation type for %r" % (value,))


class Object:
    def __init__(self, client, handle):
        self.client, self.handle = client, handle
        self._ids = {}

    def dispid(self, name):
        if name not in self._ids:
            reply = self.client.request("getIDsOfNames", object=self.handle, names=[name])
            self._ids[name] = reply["dispids"][0]
        return self._ids[name]

    def invoke(self, member, flags, *args):
        dispid = member if isinstance(member, int) else self.dispid(member)
        reply = self.client.request("invoke", object=self.handle, dispid=dispid, flags=flags,
                                    args=[to_value(a) for a in args])
        return self.client.from_value(reply.get("result", {"vt": VT_EMPTY}))

    def call(self, member, *args):
        return self.invoke(member, DISPATCH_METHOD, *args)

    def get(self, member, *args):
        return self.invoke(member, DISPATCH_PROPERTYGET, *args)

    def put(self, member, value):
        return self.invoke(member, DISPATCH_PROPERTYPUT, value)

    def advise(self, iid):
        return self.client.request("advise", object=self.handle, iid=iid)["cookie"]

    def unadvise(self, cookie):
        self.client.request("unadvise", object=self.handle, cookie=cookie)

    def release(self):
        self.client.request("release", object=self.handle)

    def __iter__(self):
        """The elements of a collection, as its _NewEnum saw them when iteration began."""
        enumerator = self.get(DISPID_NEWENUM)
        try:
            while True:
                reply = self.client.request("next", object=enumerator.handle, count=16)
                for value in reply["values"]:
                    yield self.client.from_value(value)
                if reply["hr"] != 0:  # S_FALSE: fewer than asked, the end
                    return
        finally:
            enumerator.release()


class Client:
    def __init__(self, path, timeout=60.0):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        # A local socket with a timeout connects without waiting: while the
        # program's queue of connections is full it answers "try again" at
        # once, and the client waits its turn instead of failing.
        deadline = time.monotonic() + timeout
        pause = 0.005
        while True:
            try:
                self.sock.connect(path)
                break
            except BlockingIOError:
                if time.monotonic() >= deadline:
                    self.sock.close()
                    raise TimeoutError("the channel took no connection in %.0f s" % timeout)
                time.sleep(pause)
                pause = min(pause * 2, 0.2)
        self.next_id = 1
        self.events = []

    @staticmethod
    def public_path(runtime=None):
        """The channel of the process whose Application is the active object."""
        runtime = runtime or os.environ.get("XDG_RUNTIME_DIR", "/tmp")
        names = [p for p in glob.glob(os.path.join(runtime, "*_CZrAutomation%d" % os.getuid()))]
        if not names:
            raise FileNotFoundError("no running Orvel of this user")
        return names[0]

    @classmethod
    def connect(cls, path=None, **kwargs):
        return cls(path or cls.public_path(), **kwargs)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self.sock.close()

    def _read_exact(self, size):
        data = b""
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise ConnectionError("the channel closed")
            data += chunk
        return data

    def read_frame(self):
        (length,) = struct.unpack("<I", self._read_exact(4))
        return json.loads(self._read_exact(length).decode("utf-8"))

    def raw_request(self, op, **fields):
        message = dict(fields, id=self.next_id, op=op)
        self.next_id += 1
        try:
            # The channel speaks strict JSON: a NaN or an infinity would make a frame the
            # program cannot read, and its answer could not name the request it refuses.
            body = json.dumps(message, allow_nan=False).encode("utf-8")
        except ValueError:
            raise ValueError("%s: a NaN or infinite number cannot be sent to Orvel" % op) from None
        self.sock.sendall(struct.pack("<I", len(body)) + body)
        while True:
            frame = self.read_frame()
            if "event" in frame:
                self.events.append(frame)
                continue
            if frame.get("id") == message["id"]:
                return frame

    def request(self, op, **fields):
        reply = self.raw_request(op, **fields)
        if reply["hr"] & 0x80000000:
            raise AutomationError(reply["hr"], op)
        return reply

    def from_value(self, value):
        vt = value.get("vt", VT_EMPTY)
        if vt in (VT_DISPATCH, VT_UNKNOWN):
            return Object(self, value["object"]) if value.get("object") else None
        if vt & VT_ARRAY and isinstance(value.get("v"), list):
            # An array of variants holds each element with its own type.
            element = vt & ~VT_ARRAY
            return [self.from_value(item) if isinstance(item, dict)
                    else float(item) if element in REAL_TYPES and item is not None else item for item in value["v"]]
        if vt in REAL_TYPES and value.get("v") is not None:
            return float(value["v"])
        return value.get("v")

    def active_object(self, clsid=CLSID_ACAD_APPLICATION):
        return Object(self, self.request("getActiveObject", clsid=clsid)["object"])

    def create_instance(self, progid="ZEMB_AC_X.AcadApplication"):
        return Object(self, self.request("createInstance", progid=progid)["object"])
