# SPDX-License-Identifier: MIT
"""A speech server for the screen reader that makes no sound: it writes down what it is given
to say, one utterance a line and at once, in the file that $WRITTEN_SPEECH names. So a test
hears the screen reader with no sound card and no speech service.
Chosen by the screen reader's "speechServerFactory" setting, found on PYTHONPATH."""
import os

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "Written speech"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._active = None

    def __init__(self):
        super().__init__()
        self._written = open(os.environ["WRITTEN_SPEECH"], "a", encoding="utf-8")

    def getInfo(self):
        return [self.getFactoryName(), "written"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            print(text, file=self._written, flush=True)

    def speakCharacter(self, character, acss=None):
        self.speak(character)

    def speakKeyEvent(self, event, acss=None):
        self.speak(event.getKeyName())

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _ in utteranceIterator:
            self.speak(context.utterance)
