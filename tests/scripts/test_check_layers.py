#!/usr/bin/env python3
"""Runs scripts/check-layers on small trees written to a temporary folder."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

LAYERS = """\
# bottom first
base      # shared names
match     # the game itself
screens   # what the player sees
"""

# A tree that follows the layers: two cross-folder includes (match -> base,
# screens -> match), plus includes the check must leave alone: same folder,
# engine, system headers, and engine files including each other.
CLEAN = {
    "src/base/Names.h": "#pragma once\n#include <string>\n",
    "src/match/Level.h": '#pragma once\n#include "base/Names.h"\n#include "engine/render/Mesh.h"\n',
    "src/match/Level.cpp": '#include "Level.h"\n#include "match/Level.h"\n',
    "src/screens/Menu.cpp": '#  include "match/Level.h"\n#include <vector>\n',
    "engine/render/Mesh.h": '#pragma once\n#include "engine/core/Math.h"\n#include <glm/glm.hpp>\n',
    "engine/core/Math.hpp": "#pragma once\n",
}


def write_tree(root, files, layers=LAYERS):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (root / "scripts").mkdir(exist_ok=True)
    (root / "scripts" / "layers.txt").write_text(layers)


def run(*args):
    result = subprocess.run([sys.executable, str(SCRIPT), *map(str, args)],
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


class CheckLayersTest(unittest.TestCase):
    def check(self, files, layers=LAYERS):
        with tempfile.TemporaryDirectory() as tmp:
            write_tree(Path(tmp), files, layers)
            return run(tmp)

    def test_clean_tree_passes_and_counts_cross_folder_includes(self):
        code, output = self.check(CLEAN)
        self.assertEqual((code, output.strip()),
                         (0, "layers: 3 folders, 2 cross-folder includes, ok"))

    def test_faults_are_reported(self):
        # name, files added to (or replacing some of) the clean tree, layers
        # file, lines the output must hold.
        cases = [
            ("back edge, named with its line",
             {"src/base/Names.cpp": '// names\n\n#include "screens/Menu.h"\n'}, LAYERS,
             ['src/base/Names.cpp:3: includes "screens/Menu.h": base may not include screens '
              "(screens is above base)"]),
            ("back edge written with spaces after #",
             {"src/match/Level.cpp": '  #   include "screens/Menu.h"\n'}, LAYERS,
             ['src/match/Level.cpp:1: includes "screens/Menu.h": match may not include screens']),
            ("back edge through ..",
             {"src/base/Names.cpp": '#include "base/../match/Level.h"\n'}, LAYERS,
             ['includes "base/../match/Level.h": base may not include match']),
            ("engine includes game code",
             {"engine/render/Mesh.cpp": '#include "engine/render/Mesh.h"\n#include "match/Level.h"\n'},
             LAYERS,
             ['engine/render/Mesh.cpp:2: includes "match/Level.h": the engine may not include game code']),
            ("engine includes a path outside engine/",
             {"engine/render/Mesh.cpp": '#include "Mesh.h"\n'}, LAYERS,
             ['engine/render/Mesh.cpp:1: includes "Mesh.h": engine files include only "engine/..."']),
            ("unlisted folder",
             {"src/extra/Thing.h": "#pragma once\n"}, LAYERS,
             ["src/extra: folder is not listed in layers.txt"]),
            ("listed folder that does not exist",
             CLEAN, LAYERS + "ghost\n",
             ["ghost is listed but src/ghost does not exist"]),
            ("folder listed twice",
             CLEAN, LAYERS + "base\n",
             ["base is listed more than once"]),
            ("file outside any folder",
             {"src/main.cpp": "int main() {}\n"}, LAYERS,
             ["src/main.cpp: file is not inside a layer folder"]),
            ("two folders including each other form a cycle",
             {"src/match/Level.cpp": '#include "screens/Menu.h"\n'}, LAYERS,
             ["cycle: match -> screens -> match"]),
            ("a longer cycle is printed in full",
             {"src/base/Names.cpp": '#include "screens/Menu.h"\n'}, LAYERS,
             ["cycle: base -> screens -> match -> base"]),
            # A later block comment gives a wrongly opened one somewhere to end.
            ("a string holding /* does not hide a later include",
             {"src/base/Names.cpp": 'const char* g = "a/*.png";\n#include "screens/Menu.h"\n/* end */\n'},
             LAYERS, ['src/base/Names.cpp:2: includes "screens/Menu.h"']),
            ("a line comment holding /* does not hide a later include",
             {"src/base/Names.cpp": '// don\'t /* here\n#include "screens/Menu.h"\n/* end */\n'},
             LAYERS, ['src/base/Names.cpp:2: includes "screens/Menu.h"']),
        ]
        for name, files, layers, expected in cases:
            with self.subTest(name):
                code, output = self.check({**CLEAN, **files}, layers)
                self.assertEqual(code, 1, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_what_is_not_an_include_is_ignored(self):
        # Each of these would be a back edge (base -> screens) if it were read.
        cases = [
            ("line comment", '// #include "screens/Menu.h"\n'),
            ("after code on the line", 'int x; #include "screens/Menu.h"\n'),
            ("one-line block comment", '/* #include "screens/Menu.h" */\n'),
            ("inside a block comment", '/*\n#include "screens/Menu.h"\n*/\n'),
            ("system header", "#include <screens/Menu.h>\n"),
            ("not a src folder", '#include "Menu.h"\n#include "engine/screens/Menu.h"\n'),
        ]
        for name, text in cases:
            with self.subTest(name):
                code, output = self.check({**CLEAN, "src/base/Names.cpp": text})
                self.assertEqual(code, 0, output)

    def test_line_numbers_count_lines_inside_block_comments(self):
        text = '/* one\n   two\n*/\n#include "screens/Menu.h"\n'
        code, output = self.check({**CLEAN, "src/base/Names.cpp": text})
        self.assertEqual(code, 1, output)
        self.assertIn('src/base/Names.cpp:4: includes "screens/Menu.h"', output)

    def test_layers_option_reads_another_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            write_tree(root, {**CLEAN, "src/match/Level.cpp": '#include "screens/Menu.h"\n'})
            # Put screens below match: the tree's own back edge becomes legal,
            # while screens -> match is now the one refused.
            other = root / "other.txt"
            other.write_text("base\nscreens\nmatch\n")
            code, output = run("--layers", other, root)
        self.assertEqual(code, 1, output)
        self.assertIn('src/screens/Menu.cpp:1: includes "match/Level.h": screens may not include match',
                      output)
        self.assertNotIn("src/match/Level.cpp", output)

    def test_usage_errors(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            layers = root / "layers.txt"
            layers.write_text("base\n")
            (root / "no_src").mkdir()
            no_layers = root / "no_layers"
            (no_layers / "src" / "base").mkdir(parents=True)
            # Each case gets everything else right, so only its own fault can
            # give the usage error.
            cases = [
                ("root does not exist", ["--layers", layers, root / "missing"]),
                ("root has no src", ["--layers", layers, root / "no_src"]),
                ("no layers file in the root", [no_layers]),
                ("layers option names a missing file", ["--layers", root / "none.txt", no_layers]),
                ("unknown option", ["--bogus", "--layers", layers, no_layers]),
            ]
            for name, args in cases:
                with self.subTest(name):
                    code, output = run(*args)
                    self.assertEqual(code, 2, output)
            self.assertEqual(run("--layers", layers, no_layers)[0], 0)

if __name__ == "__main__":
    unittest.main()
