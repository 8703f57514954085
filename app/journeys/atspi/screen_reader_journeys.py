"""Journeys through the program as a screen reader walks it over AT-SPI. Run by
ScreenReaderSession.sh, which gives them a display, a session bus and the accessibility bus."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from screen_reader import (Program, attributes, children, find, find_all, focused_node,  # noqa: E402
                           role, showing, states, text_of, wait_for)

GROCERIES = "# Groceries\n\n- milk\n- bread\n\nSee [Recipes](Recipes.md) and [[Agenda]].\n"
THREE_NOTES = {
    "Groceries.md": GROCERIES,
    "Recipes.md": "# Recipes\n\nsoup and bread\n",
    "Agenda.md": "Agenda\n\n- [x] call the bank\n- [ ] water the plants\n",
}


class Journey(unittest.TestCase):
    notes = THREE_NOTES
    extra_files = None

    def setUp(self):
        self.program = Program(self.notes, self.extra_files)
        self.addCleanup(self.program.close)

    def wait(self, what, check):
        try:
            return wait_for(what, check)
        except AssertionError as error:
            raise AssertionError(f"{error}\nthe tree:\n{self.program.tree()}") from None

    def showing_named(self, role_name, name):
        return find(self.program.window, role_name, name, showing)


class ProgramJourney(Journey):
    def test_the_window_and_its_notes_are_on_the_bus(self):
        self.assertEqual(self.program.app.name, "Pennwick")
        self.assertEqual(role(self.program.window), "frame")
        self.assertIsNotNone(self.showing_named("push button", "New Note"))
        notes = self.wait("the list of notes", lambda: self.showing_named("list", "Notes"))
        self.wait("three notes listed", lambda: len(find_all(notes, "list item")) == 3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
