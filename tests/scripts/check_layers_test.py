#!/usr/bin/env python3
"""Runs scripts/check-layers on small planted trees and on this checkout."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR") or os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(SOURCE_DIR, "scripts", "check-layers")


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def test_planted_trees(self):
        # (what the case shows, files, the finding expected or None for a clean tree)
        cases = [
            ("downward and same-layer includes",
             {"app/services/bible/a.cpp": '#include "app/models/note.h"\n#include "app/services/x/y.h"\n',
              "app/models/note.h": '#include "app/theme/t.h"\n#include "app/core/c.h"\n',
              "app/ostrel_app.cpp": '#include "app/ostrel_app_state.h"\n',
              "host/main.cpp": '#include "app/ostrel_app.h"\n',
              "app/screens/home/home_view.cpp": '#include "app/widgets/kit/page_stack.h"\n'},
             None),
            ("a service reaching up to a widget",
             {"app/services/bible/a.cpp": '// note\n#include <QString>\n#include "app/widgets/kit/button.h"\n'},
             "app/services/bible/a.cpp:3: services includes widgets"),
            ("core reaching up to models",
             {"app/core/ids.h": '#  include "app/models/note.h"\n'},
             "app/core/ids.h:1: core includes models"),
            ("the app state reaching up to the app",
             {"app/ostrel_app_state.cpp": '#include "app/ostrel_app.h"\n'},
             "app/ostrel_app_state.cpp:1: ostrel_app_state includes ostrel_app"),
            ("a widget reaching up to host",
             {"app/widgets/w.cpp": '#include "host/desktop/d.h"\n'},
             "app/widgets/w.cpp:1: widgets includes host"),
            ("a session including a widget from its own screen layer",
             {"app/screens/home/home_session.h": '\n#include "app/widgets/kit/page_stack.h"\n'},
             "app/screens/home/home_session.h:2: a session includes app/widgets"),
        ]
        for what, files, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                plant(root, files)
                result = run_checker(root)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertEqual(result.stdout.count("includes"), 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(expected, result.stdout)

    def test_every_finding_is_listed(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {"app/l10n/a.cpp": '#include "app/services/s.h"\n#include "app/screens/r.h"\n'})
            result = run_checker(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("app/l10n/a.cpp:1: l10n includes services", result.stdout)
            self.assertIn("app/l10n/a.cpp:2: l10n includes screens", result.stdout)

    def test_a_root_without_app_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(run_checker(root).returncode, 2)

    def test_this_checkout_keeps_the_order(self):
        result = run_checker(SOURCE_DIR)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
