#!/usr/bin/python3
"""The program as a user installs and starts it: `cmake --install` of the build tree into a
temporary prefix, the menu entry and icons it brings, and the installed program choosing its
catalogue folder: a folder given, the working directory, or the home folder's copy of the
installed sample.

    program_install_test.py CMAKE BUILD_DIR

A started program has no way to say it is ready (it takes no options), so a start counts as
good when, within a few seconds, the program holds the chosen folder's film table open (the
start-up routine opens every table after loading the background picture) and is still
running; then it is killed.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

CMAKE, BUILD = sys.argv[1], sys.argv[2]
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ICON_SIZES = (16, 32, 48, 64, 128, 256)
START_TIMEOUT = 20  # seconds; a start-up on the sample takes well under one
# The start-up music goes nowhere: every sound output ranks below GStreamer's fake sink.
QUIET = ",".join(
    f"{sink}:0"
    for sink in ("pulsesink", "alsasink", "pipewiresink", "jackaudiosink", "osssink", "oss4sink")
)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    """The [Desktop Entry] group's keys and values."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def open_files(pid):
    """The files process `pid` has open, by their real paths."""
    found = set()
    fd_dir = f"/proc/{pid}/fd"
    try:
        fds = os.listdir(fd_dir)
    except OSError:
        return found  # ended meanwhile
    for fd in fds:
        try:
            found.add(os.path.realpath(os.readlink(os.path.join(fd_dir, fd))))
        except OSError:
            pass  # closed meanwhile
    return found


def children(pid):
    """The ids of process `pid`'s children."""
    found = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return found
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                found += [int(child) for child in f.read().split()]
        except OSError:
            pass
    return found


def is_running(pid):
    """Whether process `pid` exists and has not ended (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="filmoteca-install-")
        cls.prefix = os.path.join(cls.scratch.name, "prefix with blanks")
        subprocess.run(
            [CMAKE, "--install", BUILD, "--prefix", cls.prefix],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        cls.program = os.path.join(cls.prefix, "bin", "filmoteca")
        cls.sample = os.path.join(cls.prefix, "share", "filmoteca", "sample")
        cls.helper = os.path.join(cls.prefix, "libexec", "filmoteca", "filmoteca-playback")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def scratch_dir(self, name):
        path = os.path.join(self.scratch.name, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def start(self, args, cwd, home):
        """Starts the installed program; its terminal output goes to process.log."""
        env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen", GST_PLUGIN_FEATURE_RANK=QUIET)
        log = tempfile.NamedTemporaryFile(prefix="filmoteca-stderr-")
        process = subprocess.Popen(
            [self.program, *args], cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=log
        )
        process.log = log
        self.addCleanup(self.stop, process)
        return process

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
        process.wait()
        process.log.close()

    @staticmethod
    def output(process):
        with open(process.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for_refusal(self, process):
        """The line the program writes on the terminal when it refuses to start."""
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            for line in self.output(process).splitlines():
                if line.startswith("filmoteca: "):
                    return line
            if process.poll() is not None:
                break
            time.sleep(0.1)
        self.fail(f"no refusal on the terminal: {self.output(process)}")

    def assert_starts_on(self, process, folder):
        """The program opens `folder`'s film table within the timeout and keeps running."""
        film_table = os.path.realpath(os.path.join(folder, "Filme.DBF"))
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if process.poll() is not None:
                self.fail(f"ended with {process.returncode}: {self.output(process)}")
            if film_table in open_files(process.pid):
                break
            time.sleep(0.1)
        else:
            self.fail(f"{film_table} not opened within {START_TIMEOUT} s")
        time.sleep(0.5)
        self.assertIsNone(process.poll(), "the program ended after its start-up")
        self.assertNotIn("filmoteca: ", self.output(process))

    # ---- what is installed ----

    def test_programs_entry_icons_and_sample_are_installed(self):
        for tool in ("filmoteca", "filmoteca-dbf"):
            self.assertTrue(os.access(os.path.join(self.prefix, "bin", tool), os.X_OK), tool)
        self.assertTrue(os.access(self.helper, os.X_OK), "the player's helper")
        self.assertFalse(
            os.path.exists(os.path.join(self.prefix, "bin", "filmoteca-playback")),
            "the helper is no command: it stays off the PATH",
        )
        for size in ICON_SIZES:
            icon = os.path.join(
                self.prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps", "filmoteca.png"
            )
            self.assertEqual(png_size(icon), (size, size), icon)
        sample = sorted(os.listdir(self.sample))
        source = sorted(n for n in os.listdir(os.path.join(SOURCE, "sample")) if n != "README.md")
        self.assertEqual(sample, source)
        self.assertIn("Filme.DBF", sample)

    def test_menu_entry_is_valid_portuguese_and_starts_the_program_with_no_folder(self):
        path = os.path.join(self.prefix, "share", "applications", "filmoteca.desktop")
        check = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout + check.stderr, "", "warnings or hints")
        entry = desktop_entry(path)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Filmoteca")
        self.assertIn("filmes", entry["Comment"])
        self.assertEqual(entry["Categories"].rstrip(";").split(";"), ["AudioVideo", "Database"])
        self.assertEqual(entry["Icon"], "filmoteca")
        self.assertEqual(entry["Exec"], "filmoteca", "no folder and no field codes")

    # ---- the installed program and its catalogue folder ----

    def test_starts_on_a_folder_given_whatever_the_working_directory(self):
        catalogue = os.path.join(self.scratch_dir("given"), "Meu catálogo")
        shutil.copytree(self.sample, catalogue)
        home = self.scratch_dir("home of given")
        process = self.start([catalogue], cwd=self.scratch_dir("elsewhere"), home=home)
        self.assert_starts_on(process, catalogue)
        self.assertFalse(os.path.exists(os.path.join(home, "Filmoteca")), "nothing copied home")

    def test_start_up_music_plays_in_the_installed_helper_which_ends_with_the_program(self):
        catalogue = os.path.join(self.scratch_dir("music"), "catalogue")
        shutil.copytree(self.sample, catalogue)
        process = self.start([catalogue], cwd=catalogue, home=self.scratch_dir("home of music"))
        self.assert_starts_on(process, catalogue)
        music = os.path.realpath(os.path.join(catalogue, "Cantando na Chuva.wma"))
        deadline = time.monotonic() + START_TIMEOUT
        helper = None
        while helper is None and time.monotonic() < deadline:
            for child in children(process.pid):
                if music in open_files(child):
                    helper = child
            time.sleep(0.1)
        self.assertIsNotNone(helper, "no child process plays the music")
        self.assertEqual(os.path.realpath(f"/proc/{helper}/exe"), os.path.realpath(self.helper))
        self.assertNotIn(music, open_files(process.pid), "the program itself decodes it")
        self.stop(process)
        deadline = time.monotonic() + START_TIMEOUT
        while is_running(helper) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(is_running(helper), "the helper outlived the program")

    def test_starts_in_a_working_directory_holding_a_film_table(self):
        catalogue = os.path.join(self.scratch_dir("working"), "catalogue")
        shutil.copytree(self.sample, catalogue)
        home = self.scratch_dir("home of working")
        self.assert_starts_on(self.start([], cwd=catalogue, home=home), catalogue)
        self.assertFalse(os.path.exists(os.path.join(home, "Filmoteca")), "nothing copied home")

    def test_empty_home_gets_the_installed_sample_once(self):
        # A mark in the installed sample shows the copy comes from there, not the source tree.
        mark = os.path.join(self.sample, "marca.txt")
        with open(mark, "w") as f:
            f.write("instalado\n")
        self.addCleanup(os.remove, mark)
        home = self.scratch_dir("empty home")
        cwd = self.scratch_dir("no catalogue here")
        catalogue = os.path.join(home, "Filmoteca")

        first = self.start([], cwd=cwd, home=home)
        self.assert_starts_on(first, catalogue)
        self.stop(first)
        self.assertEqual(sorted(os.listdir(catalogue)), sorted(os.listdir(self.sample)))

        # The user's changes survive the second start: nothing is copied over them or back.
        with open(os.path.join(catalogue, "marca.txt"), "w") as f:
            f.write("mudado\n")
        os.remove(os.path.join(catalogue, "Psicose.jpg"))
        self.assert_starts_on(self.start([], cwd=cwd, home=home), catalogue)
        with open(os.path.join(catalogue, "marca.txt")) as f:
            self.assertEqual(f.read(), "mudado\n")
        self.assertFalse(os.path.exists(os.path.join(catalogue, "Psicose.jpg")))
        self.assertEqual(os.listdir(cwd), [])

    def test_a_folder_that_is_no_catalogue_is_refused_by_name_and_left_alone(self):
        # The refusal is shown in the error box, which waits for OK; the terminal gets the
        # message too, and that is what is read here.
        base = self.scratch_dir("refused")
        empty = os.path.join(base, "vazia")
        os.makedirs(empty)
        home = self.scratch_dir("home of refused")
        for folder, words in (
            (os.path.join(base, "não existe"), "não existe"),
            (empty, "não tem a tabela de filmes Filme.DBF"),
        ):
            with self.subTest(folder=folder):
                process = self.start([folder], cwd=base, home=home)
                self.assertIn(f'"{folder}" {words}', self.wait_for_refusal(process))
                self.stop(process)
        self.assertEqual(sorted(os.listdir(base)), ["vazia"])
        self.assertEqual(os.listdir(empty), [])
        self.assertFalse(os.path.exists(os.path.join(home, "Filmoteca")))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
