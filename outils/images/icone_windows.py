#!/usr/bin/env python3
"""Draws the program's Windows icon (a white cross on a rounded blue square, as the
launcher icon) in nine sizes into one .ico file: 32-bit pictures up to 128 pixels, a PNG
picture at 256. Standard library only; the output is the same on every run."""
import struct
import sys
import zlib

TAILLES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
BLEU = (0x04, 0x94, 0xDA)
BLANC = (0xFF, 0xFF, 0xFF)
SOUS_ECHANTILLONS = 4


def couleur(x, y):
    """The picture on the unit square: None outside the rounded square."""
    rayon = 40 / 192
    cx = min(max(x, rayon), 1 - rayon)
    cy = min(max(y, rayon), 1 - rayon)
    if (x - cx) ** 2 + (y - cy) ** 2 > rayon ** 2:
        return None
    dans_barre = lambda a, b: 76 / 192 <= a <= 116 / 192 and 36 / 192 <= b <= 156 / 192
    return BLANC if dans_barre(x, y) or dans_barre(y, x) else BLEU


def pixels(taille):
    """Rows from the top, each pixel (r, g, b, a), smoothed by sub-sampling."""
    n = SOUS_ECHANTILLONS
    lignes = []
    for py in range(taille):
        ligne = []
        for px in range(taille):
            somme = [0, 0, 0]
            couvert = 0
            for sy in range(n):
                for sx in range(n):
                    c = couleur((px + (sx + 0.5) / n) / taille, (py + (sy + 0.5) / n) / taille)
                    if c is not None:
                        couvert += 1
                        for i in range(3):
                            somme[i] += c[i]
            if couvert == 0:
                ligne.append((0, 0, 0, 0))
            else:
                ligne.append(tuple(round(v / couvert) for v in somme)
                             + (round(255 * couvert / (n * n)),))
        lignes.append(ligne)
    return lignes


def bmp(taille):
    """A DIB as icons hold it: header with double height, BGRA rows from the bottom,
    then an all-zero AND mask (the alpha channel carries the shape)."""
    entete = struct.pack('<IiiHHIIiiII', 40, taille, taille * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    couleurs = b''.join(bytes((b, g, r, a)) for ligne in reversed(pixels(taille))
                        for (r, g, b, a) in ligne)
    masque = bytes(((taille + 31) // 32) * 4 * taille)
    return entete + couleurs + masque


def png(taille):
    def bloc(type_, donnees):
        return (struct.pack('>I', len(donnees)) + type_ + donnees
                + struct.pack('>I', zlib.crc32(type_ + donnees) & 0xFFFFFFFF))
    brut = b''.join(b'\0' + b''.join(bytes(p) for p in ligne) for ligne in pixels(taille))
    return (b'\x89PNG\r\n\x1a\n'
            + bloc(b'IHDR', struct.pack('>IIBBBBB', taille, taille, 8, 6, 0, 0, 0))
            + bloc(b'IDAT', zlib.compress(brut, 9)) + bloc(b'IEND', b''))


def main(sortie):
    images = [png(t) if t >= 256 else bmp(t) for t in TAILLES]
    repertoire = struct.pack('<HHH', 0, 1, len(images))
    position = 6 + 16 * len(images)
    for taille, image in zip(TAILLES, images):
        cote = taille if taille < 256 else 0
        repertoire += struct.pack('<BBBBHHII', cote, cote, 0, 0, 1, 32, len(image), position)
        position += len(image)
    with open(sortie, 'wb') as fichier:
        fichier.write(repertoire + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1])
