// SPDX-License-Identifier: ISC
// The page's texts in English and French. The words the editor shows too (Duration, Semi tone,
// Cent, Tenth, dB, Main, the file prompts) come from the editor's own tables through the engine
// module (EDITOR entries: the panel text numbers), so both front ends say the same.
export const LANGUAGES = { en: 0, fr: 1 };

export const EDITOR = { gap: 3, semitones: 4, cents: 5, tenths: 6, db: 7, main: 13 };

export const PAGE = {
  en: {
    title: 'Drones: tampura and shruti box',
    tampura: 'Kelvaro, the tampura',
    shruti: 'Miravel, the shruti box',
    play: 'Play',
    stop: 'Stop',
    playing: 'Playing',
    stopped: 'Stopped',
    loading: 'Loading…',
    sound: 'Sound',
    program: 'Program',
    string: 'String',
    voice: 'Voice',
    on: 'On',
    swara: 'Swara',
    level: 'Level',
    speed: 'Speed (%)',
    variation: 'Variation (%)',
    quality: 'Quality',
    qualities: ['Medium', 'Correct', 'High'],
    sa: 'Sa',
    a4: 'A4 (Hz)',
    general: 'Sa and tuning',
    share: 'Copy the link',
    copied: 'Link copied',
    language: 'Langue : français',
    file: 'Sound file',
    fileAll: 'One file for all',
    fileRefused: 'Not taken',
    timer: 'Practice timer (minutes)',
    timerStart: 'Start the timer',
    timerLeft: 'left',
    offline: 'Ready to work offline',
  },
  fr: {
    title: 'Drones : tampura et shruti box',
    tampura: 'Kelvaro, la tampura',
    shruti: 'Miravel, la shruti box',
    play: 'Jouer',
    stop: 'Arrêter',
    playing: 'En cours',
    stopped: 'Arrêté',
    loading: 'Chargement…',
    sound: 'Son',
    program: 'Programme',
    string: 'Corde',
    voice: 'Voix',
    on: 'Active',
    swara: 'Swara',
    level: 'Niveau',
    speed: 'Vitesse (%)',
    variation: 'Variation (%)',
    quality: 'Qualité',
    qualities: ['Moyenne', 'Correcte', 'Haute'],
    sa: 'Sa',
    a4: 'La4 (Hz)',
    general: 'Sa et accord',
    share: 'Copier le lien',
    copied: 'Lien copié',
    language: 'Language: English',
    file: 'Fichier son',
    fileAll: 'Un fichier pour toutes',
    fileRefused: 'Refusé',
    timer: "Minuteur d'étude (minutes)",
    timerStart: 'Lancer le minuteur',
    timerLeft: 'restantes',
    offline: 'Prêt à fonctionner hors ligne',
  },
};

// The browser's language, as the page's first choice.
export function browserLanguage() {
  return (navigator.language || 'en').toLowerCase().startsWith('fr') ? 'fr' : 'en';
}
