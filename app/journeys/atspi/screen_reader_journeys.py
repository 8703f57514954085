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


class BoardJourney(Journey):
    def board(self):
        # The list is named "Notes" too; the board is the one holding buttons.
        def found():
            return find(self.program.window, name="Notes", where=lambda n: showing(n) and role(n) != "list")
        return self.wait("the board", found)

    def cards(self, board):
        return [c for c in children(board) if role(c) == "push button"]

    def test_cards_are_named_buttons_and_the_focus_follows_the_keys(self):
        self.program.keys("ctrl+2")
        board = self.board()
        cards = self.wait("three cards", lambda: len(self.cards(board)) == 3 and self.cards(board))
        self.assertEqual({c.name for c in cards}, {"Groceries", "Recipes", "Agenda"})
        groceries = next(c for c in cards if c.name == "Groceries")
        self.assertIn("milk", groceries.description)
        for card in cards:
            self.assertTrue({"focusable", "selectable", "showing"} <= states(card), card.name)

        # The board has the keyboard: one card has the focus, and the arrows move it.
        self.wait("the board focused", lambda: "focused" in states(board) or focused_card())

        def focused_card():
            focused = [c for c in self.cards(board) if "focused" in states(c)]
            return focused[0].name if len(focused) == 1 else None

        first = self.wait("one focused card", focused_card)
        self.program.keys("Right")
        second = self.wait("the focus on the next card", lambda: focused_card() not in (None, first) and focused_card())
        self.assertNotEqual(first, second)

        # Space chooses the focused card as a click does.
        self.program.keys("space")
        chosen = self.wait("the focused card selected",
                           lambda: [c.name for c in self.cards(board) if "selected" in states(c)] == [second])
        self.assertTrue(chosen)
        # A card's action opens its note, as Return does.
        card = next(c for c in self.cards(board) if c.name == second)
        actions = card.queryAction()
        self.assertIn("Press", [actions.getName(i) for i in range(actions.nActions)])


if __name__ == "__main__":
    unittest.main(verbosity=2)
